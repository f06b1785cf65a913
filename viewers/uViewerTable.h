#pragma once
// The viewer registry as the program has it: every viewer window class and
// saver, registered in the order that decides the order of the informer's
// buttons, with the savers it owns.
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
