#pragma once
// The words of one command: positional arguments and options.
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

class ECliUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCliArgs {
public:
    // Splits words into positionals and options. Flags take no value; valued
    // options take the next word ("-o OUT") or "--name=value". Unknown
    // options raise ECliUsage.
    TCliArgs(const std::vector<std::string> &words, const std::set<std::string> &flags,
             const std::set<std::string> &valued);

    const std::vector<std::string> &Positional() const { return positional_; }
    bool Has(const std::string &option) const { return options_.count(option) != 0; }
    std::optional<std::string> Value(const std::string &option) const;
    // A whole number option within [minimum, maximum]; ECliUsage otherwise.
    std::optional<long long> Number(const std::string &option, long long minimum, long long maximum) const;
    // Raises ECliUsage unless there are exactly count positionals.
    void ExpectPositionals(size_t count) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> options_;
};

// A number as written on the command line: decimal or 0x-hexadecimal.
std::optional<long long> ParseCliNumber(const std::string &text);
// Whether the text is written as such a number, whatever its size.
bool LooksLikeCliNumber(const std::string &text);
