#pragma once
// The registration table: every decoder class of the program, in the order in
// which it is registered, with the block types it is registered for. The
// position of a registered class in the table is its decoder number.
#include "uDecoder.h"
#include "uDecoderMan.h"

#include <memory>
#include <string>
#include <vector>

struct TDecoderRegistration {
    const char *ClassName;
    std::unique_ptr<TDecoder> (*Create)(const TDecoderContext &context);
    // Block type numbers; an unregistered class (created, but reached only
    // directly by other decoders) has Registered false.
    std::vector<uint8_t> BlockTypes;
    bool Registered = true;
};

const std::vector<TDecoderRegistration> &DecoderRegistrations();

// One instance of every decoder class of the table, registered with a
// manager of its own. The program has one set; batch work may make one per
// worker.
class TDecoderSet {
public:
    explicit TDecoderSet(const TDecoderContext &context);
    TDecoderSet(const TDecoderSet &) = delete;
    TDecoderSet &operator=(const TDecoderSet &) = delete;

    TDecoderMan &Manager() { return manager_; }
    const TDecoderMan &Manager() const { return manager_; }

    // The instance of a class by its name, registered or not; null if none.
    TDecoder *FindDecoder(const std::string &className) const;
    // The first instance of a class (or of a class derived from it).
    template <class T>
    T *Find() const
    {
        for (const auto &entry : decoders_)
            if (auto *decoder = dynamic_cast<T *>(entry.Decoder.get()))
                return decoder;
        return nullptr;
    }

private:
    struct TEntry {
        std::string ClassName;
        std::unique_ptr<TDecoder> Decoder;
    };
    std::vector<TEntry> decoders_;  // in table order
    TDecoderMan manager_;
};

// The decoders offered for the block: those registered for its type that can
// decode it, in registration order (the first is what export uses unless
// told otherwise).
std::vector<TDecoder *> OfferedDecoders(const TDecoderSet &decoders, const std::string &fileName, TBlock &block);
