#pragma once
// A small INI text file: a list of lines with "[section]" lines and
// "key=value" lines, read and written in place so that everything else in
// the file (comments, blank lines, order) stays as it was. Bookmark files
// are written with it.
#include <string>
#include <vector>

class TIniFile32 {
public:
    // Loads the file's lines when the file exists.
    explicit TIniFile32(const std::string &fileName);

    // The value after the first "=", trimmed; an empty value, a missing key
    // or a missing section gives the default. Section names ignore letter
    // case, keys do not.
    std::string ReadString(const std::string &section, const std::string &key, const std::string &def) const;
    // "0x1F" and "0X1f" read as hexadecimal, anything else as decimal; a
    // value that does not convert gives the default.
    int ReadInteger(const std::string &section, const std::string &key, int def) const;

    // Change the value (adding the section or the key when missing) and save
    // the whole file at once; raises EFCreateError or EWriteError on failure.
    void WriteString(const std::string &section, const std::string &key, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &key, int value);

    const std::string &FileName() const { return fileName_; }
    const std::vector<std::string> &Lines() const { return lines_; }

private:
    // Index of the "[section]" line, or -1.
    int findSection(const std::string &section) const;
    // End of the section starting at the line after sectionLine: the next
    // section line or the end of the file.
    int sectionEnd(int sectionLine) const;
    void save() const;

    std::string fileName_;
    std::vector<std::string> lines_;
};

// Converts an INI integer text as ReadInteger does; false when it does not convert.
bool IniTextToInt(const std::string &text, int &value);
