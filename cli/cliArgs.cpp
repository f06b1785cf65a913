/*
 * Sorts a command's words into positionals and a map of options, and checks them as the command
 * asks for them. The constructor only decides which word belongs where; a number stays text until
 * Number parses it with ParseCliNumber and tests its range. What the user typed wrongly surfaces
 * as ECliUsage, while the two free functions report through their return value.
 */
#include "cliArgs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

std::optional<long long> ParseCliNumber(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    // A bare "0x" is too short to count as hex; it is read as decimal, stops at the x and is
    // refused.
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char *begin = text.c_str() + (hex ? 2 : 0);
    // strtoll would accept a sign or a space here, also after the 0x prefix.
    if (*begin == '-' || *begin == '+' || *begin == ' ')
        return std::nullopt;
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    long long value = std::strtoll(begin, &end, hex ? 16 : 10);
    if (errno != 0 || end == begin || *end != '\0')
        return std::nullopt;
    return value;
}

// Checks the characters only: thirty digits pass here, although ParseCliNumber returns nothing for
// them because they overflow.
bool LooksLikeCliNumber(const std::string &text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = text.substr(hex ? 2 : 0);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](unsigned char c) {
        return hex ? std::isxdigit(c) != 0 : std::isdigit(c) != 0;
    });
}

TCliArgs::TCliArgs(const std::vector<std::string> &words, const std::set<std::string> &flags,
                   const std::set<std::string> &valued)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string &word = words[i];
        // An empty word and a lone "-" count as positionals.
        if (word.size() < 2 || word[0] != '-') {
            positional_.push_back(word);
            continue;
        }
        std::string name = word, value;
        bool inlineValue = false;
        // Only the first "=" splits, so "-o=a=b" gives "-o" the value "a=b".
        size_t eq = word.find('=');
        if (eq != std::string::npos) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
            inlineValue = true;
        }
        // A flag written with "=value" fails this test and ends as an unknown option.
        if (flags.count(name) && !inlineValue) {
            options_[name] = "";
        } else if (valued.count(name)) {
            if (!inlineValue) {
                if (i + 1 >= words.size())
                    throw ECliUsage("option " + name + " needs a value");
                // The next word is taken whatever it looks like, even with a leading dash, and the
                // increment keeps the loop from reading it again.
                value = words[++i];
            }
            // When an option is repeated, the last value wins.
            options_[name] = value;
        } else {
            throw ECliUsage("unknown option " + word);
        }
    }
}

std::optional<std::string> TCliArgs::Value(const std::string &option) const
{
    auto it = options_.find(option);
    if (it == options_.end())
        return std::nullopt;
    return it->second;
}

std::optional<long long> TCliArgs::Number(const std::string &option, long long minimum, long long maximum) const
{
    auto text = Value(option);
    if (!text)
        return std::nullopt;
    auto n = ParseCliNumber(*text);
    if (!n || *n < minimum || *n > maximum)
        throw ECliUsage("option " + option + " takes a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum));
    return n;
}

void TCliArgs::ExpectPositionals(size_t count) const
{
    if (positional_.size() < count)
        throw ECliUsage("missing arguments");
    if (positional_.size() > count)
        throw ECliUsage("unexpected argument " + positional_[count]);
}
