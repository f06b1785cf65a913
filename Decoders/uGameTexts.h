#pragma once
// Every text of a game with its place, for translators: the messages of the
// scripts (global, local, entry and exit scripts, the verbs of objects), each
// script's in the order it has them, the names of objects, the room names of
// the index, and the string constants of compiled Lua chunks.
//
// The messages are those the script disassemblers read, the listing's own
// command entries: every string operand of every command (print, say, the
// names of actors, verbs and objects, strings assigned, files named). Their
// text is in the form of uGameTextForm.h; the place of each is the file, the
// room, the resource, the block and the byte of the block where the text's
// first byte lies, counted from the block's first byte as the listing counts.
//
// A script that cannot be read (no version known, a damaged block) is said in
// the log and passed over; the other texts are still collected.
#include "uDecoderContext.h"
#include "uDVTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct TGameText {
    std::string File;      // the file that holds the text, without its folder
    int32_t Room = -1;     // the room of the text's resource; -1: none, or not known
    // "script 42", "local script 200", "entry script", "exit script",
    // "object 86", "object 86 verb 2", "room 3", a bundle entry's name and
    // its function ("actors.lua main", "actors.lua function at line 12");
    // the block's tag when the tables do not number the block.
    std::string Resource;
    int64_t Block = 0;     // where the block that holds the text starts in the file
    int64_t Offset = 0;    // the text's first byte, from the block's first byte
    // What shows the text: the command's mnemonic as the listing writes it
    // ("say-line-simple", "print-string", "verb-name", "string var5 ="), or
    // "object-name", "room-name", "lua-string".
    std::string Kind;
    std::string Text;      // in the form of uGameTextForm.h, 8-bit
};

using TGameTextSink = std::function<void(const TGameText &)>;

class TSCUMMDecoder;

class TGameTexts {
public:
    explicit TGameTexts(const TDecoderContext &context);
    ~TGameTexts();
    TGameTexts(const TGameTexts &) = delete;
    TGameTexts &operator=(const TGameTexts &) = delete;

    // Hands every text of the block and of the blocks inside it to found, in
    // file order; a null block stands for the whole file.
    void Collect(const std::string &fileName, TBlock *block, const TGameTextSink &found);

private:
    struct TWalk;
    void visit(TWalk &walk, TBlock &block, int depth);
    void visitChildren(TWalk &walk, TBlock *parent, int depth);
    void enterRoom(TWalk &walk, int32_t room);
    void scriptTexts(TWalk &walk, TBlock &block, const std::string &resource);
    void objectName(TWalk &walk, const TBlock &block, int64_t position, int64_t end);
    void luaTexts(TWalk &walk, const TBlock &block);
    void passOver(TWalk &walk, const TBlock &block, const std::string &reason);

    TDecoderContext Ctx;
    std::unique_ptr<TSCUMMDecoder> scripts_;
};
