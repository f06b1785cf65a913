#pragma once
// Which places of which files a reader has already warned of. The same
// block is listed and read again and again (listing, searching, describing,
// viewing, exporting); a fault found in it is worth one line in the log, not
// one a reading.
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

class TWarnedPlaces {
public:
    // A place is an offset in a file and, where a block holds several
    // pictures or tables, the number of one of them.
    bool Contains(const std::string &fileName, int64_t offset, int32_t item = 0) const
    {
        return places_.count({fileName, offset, item}) != 0;
    }
    // Remembers the place; true when it was new, so the caller warns now.
    bool Add(const std::string &fileName, int64_t offset, int32_t item = 0)
    {
        return places_.insert({fileName, offset, item}).second;
    }

private:
    std::set<std::tuple<std::string, int64_t, int32_t>> places_;
};
