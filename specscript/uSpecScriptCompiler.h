#pragma once
// Compiles a block description script in one pass (recursive descent, one
// token of lookahead) into one code buffer per block declaration.
#include "uSpecScriptCode.h"
#include "uSpecScriptScanner.h"

#include <cstdint>
#include <map>
#include <string>

class TSpecScriptCompiler {
public:
    // Compiles the whole file into blocks (declarations are added in file
    // order, each once its body compiled). Any scanning or compiling error
    // raises ECompilerError "[Specification script compiler] Line %d: %s";
    // the declarations before the failing one stay in blocks.
    void Compile(const std::string &fileName, TCompiledBlocks &blocks);
    // The same for script text held in memory.
    void CompileText(const std::string &text, TCompiledBlocks &blocks);

    // Statements and expressions nested deeper than this are refused, so a
    // hostile script cannot exhaust the stack of the compiler.
    static constexpr int kMaxNesting = 500;

private:
    struct TSymbol {
        uint8_t Type = stInvalid;
        int32_t Number = 0;
        int32_t Count = 0;  // characters of a CHAR variable
    };

    void compileScript(TCompiledBlocks &blocks);
    void blockDeclaration();
    void statement();
    void compound();
    void ifStatement();
    void internalDeclaration();
    void fieldDeclaration();
    void offsetStatement();
    void outputStatement();
    void identifierStatement();

    uint8_t expression();
    uint8_t andExpression();
    uint8_t bitOrExpression();
    uint8_t bitAndExpression();
    uint8_t equality();
    uint8_t relation();
    uint8_t sum();
    uint8_t product();
    uint8_t unary();
    uint8_t factor();
    uint8_t binaryOperands(uint8_t left, TTokenKind op, uint8_t (TSpecScriptCompiler::*operand)());

    uint8_t parseType();
    int32_t parseCharCount(uint8_t type);
    TSpecOpcode parseReadOpcode();
    std::string parseLabel();
    const TSymbol &variable(const std::string &name);
    void declareVariable(const std::string &name, uint8_t type, int32_t count);
    void emitRead(TSpecOpcode op, uint8_t type, int32_t count);
    void checkCompatible(uint8_t right, uint8_t left);
    void checkApplicable(TTokenKind op, uint8_t type);

    void next();
    void expect(TTokenKind kind);
    [[noreturn]] void fail(const std::string &message);
    [[noreturn]] void expected(const std::string &what);

    // Counts the nesting of statements and expressions while it lives.
    class TNestingGuard {
    public:
        explicit TNestingGuard(TSpecScriptCompiler &compiler);
        ~TNestingGuard() { --compiler_.nesting_; }
        TNestingGuard(const TNestingGuard &) = delete;
        TNestingGuard &operator=(const TNestingGuard &) = delete;

    private:
        TSpecScriptCompiler &compiler_;
    };

    TSpecScriptScanner scanner_;
    TSpecScriptToken token_;
    TCompiledBlocks *blocks_ = nullptr;
    TCodeBuffer code_;
    std::map<std::string, TSymbol> symbols_;  // by upper-case name
    int32_t nextVariable_ = 0;
    int nesting_ = 0;
};

// A decimal literal's value; text outside the 32-bit signed range gives -1.
int32_t IntegerLiteralValue(const std::string &digits);
