/*
 * Keeps an INI file as a list of its text lines and works on that list directly. The constructor
 * loads the lines, and lookups find the section line and then scan up to the next one. Writing
 * replaces or adds a single line and saves the whole list at once, so lines it does not touch keep
 * their text and place. The integer calls go through the string calls and add only the conversion.
 */
#include "uIniFile32.h"

#include "uSafeFileWriter.h"

#include <cctype>
#include <climits>
#include <fstream>
#include <sstream>

namespace {
std::string Trim(const std::string &text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and being
    // trimmed; control characters are trimmed along with blanks.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

bool IsSectionLine(const std::string &line)
{
    const std::string t = Trim(line);
    return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The key of a key line, or false when the line has no "=".
bool SplitKeyLine(const std::string &line, std::string &key, std::string &value)
{
    // Only the first equals sign divides the line: a=b=c has the key a and the value b=c. A line
    // such as ;x=1 has the key ;x, so a search for x passes over it.
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return true;
}
}  // namespace

bool IniTextToInt(const std::string &text, int &value)
{
    if (text.empty())
        return false;
    // A bare 0x is too short for this branch and fails in the decimal part at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Up to 32 bits; larger numbers do not convert.
        unsigned long long n = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            const int c = std::tolower(static_cast<unsigned char>(text[i]));
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else
                return false;
            n = n * 16 + digit;
            // Tested after every digit, so n cannot overflow however long the text is.
            if (n > 0xFFFFFFFFull)
                return false;
        }
        // The 32 bits are kept as they are: 0xFFFFFFFF gives -1.
        value = static_cast<int>(static_cast<unsigned int>(n));
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    // A sign without digits does not convert.
    if (i == text.size())
        return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
        // One more than INT_MAX is let through here because -2147483648 needs it; the range test
        // after the sign is applied turns away +2147483648.
        if (n > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n > INT_MAX || n < INT_MIN)
        return false;
    value = static_cast<int>(n);
    return true;
}

TIniFile32::TIniFile32(const std::string &fileName) : fileName_(fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary mode, so the carriage return is still there. It has to go,
        // since save() adds one to each line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
    }
}

int TIniFile32::findSection(const std::string &section) const
{
    const std::string wanted = "[" + section + "]";
    // With duplicate sections the first one is used, for reading and writing alike.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (SameIgnoringCase(Trim(lines_[i]), wanted))
            return static_cast<int>(i);
    return -1;
}

int TIniFile32::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < static_cast<int>(lines_.size()) && !IsSectionLine(lines_[i]))
        ++i;
    return i;
}

std::string TIniFile32::ReadString(const std::string &section, const std::string &key, const std::string &def) const
{
    const int start = findSection(section);
    if (start < 0)
        return def;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        std::string k, v;
        // The first matching key ends the search even when its value is empty; a later duplicate
        // is not looked at.
        if (SplitKeyLine(lines_[i], k, v) && k == key)
            return v.empty() ? def : v;
    }
    return def;
}

int TIniFile32::ReadInteger(const std::string &section, const std::string &key, int def) const
{
    int value;
    // The empty default does not convert, so a missing key and a malformed number both end in def.
    return IniTextToInt(ReadString(section, key, ""), value) ? value : def;
}

void TIniFile32::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string line = key + "=" + value;
    const int start = findSection(section);
    if (start < 0) {
        // A blank line sets the new section apart, except in an empty file.
        if (!lines_.empty())
            lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
    } else {
        const int end = sectionEnd(start);
        int found = -1;
        for (int i = start + 1; i < end && found < 0; ++i) {
            std::string k, v;
            if (SplitKeyLine(lines_[i], k, v) && k == key)
                found = i;
        }
        // A found line is replaced whole, including any blanks around its equals sign. A new key
        // goes in at the section's end, directly before the next section line.
        if (found >= 0)
            lines_[found] = line;
        else
            lines_.insert(lines_.begin() + end, line);
    }
    save();
}

void TIniFile32::WriteInteger(const std::string &section, const std::string &key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile32::save() const
{
    std::string text;
    for (const std::string &line : lines_)
        text += line + "\r\n";
    WriteWholeFile(fileName_, text.data(), text.size());
}
