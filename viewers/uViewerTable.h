#pragma once
// The viewer registry as the program has it: one handler per row of the
// handler table (Decoders/uHandlerTable.h), numbered as there, so that the
// informer's buttons and the command line name the same handlers. A row
// whose window class or saver this program has gets it; any other row keeps
// its number and shows nothing.
#include "uViewerMan.h"

#include <memory>
#include <vector>

class TBaseSaver;

class TViewerSet {
public:
    explicit TViewerSet(const TViewerEnvironment &environment);
    ~TViewerSet();
    TViewerSet(const TViewerSet &) = delete;
    TViewerSet &operator=(const TViewerSet &) = delete;

    TViewerMan &Manager() { return *manager_; }
    const TViewerMan &Manager() const { return *manager_; }
    // The first saver of that class, or null.
    template <class T>
    T *FindSaver() const
    {
        for (const auto &saver : savers_)
            if (auto *found = dynamic_cast<T *>(saver.get()))
                return found;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<TBaseSaver>> savers_;  // outlive the registry that lists them
    std::unique_ptr<TViewerMan> manager_;
};
