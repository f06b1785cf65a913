/*
 * Turns script text into byte code while parsing, with no syntax tree in between. A parsing method
 * starts with token_ on its first token and leaves it on the first one after its construct.
 * Expression methods emit code and return a type, which their callers check. Variables and code_
 * start afresh with each declaration, while blocks_ grows, so later declarations can call earlier
 * ones. Errors leave as EScannerError and are rewrapped at the two entry points.
 */
#include "uSpecScriptCompiler.h"

#include "uFormat.h"
#include "uSpecScriptErrors.h"

#include <cctype>
#include <charconv>

namespace {

std::string upperCase(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isInteger(uint8_t type) { return TypeGroup(type) == TTypeGroup::Integer; }

// An operator and its assigning form share one opcode. An operator added to the grammar needs a
// case here, or opEND is emitted in its place.
TSpecOpcode operatorOpcode(TTokenKind op)
{
    switch (op) {
    case tkPlus: case tkAddAssign: case tkIncrement: return opADD;
    case tkMinus: case tkSubAssign: case tkDecrement: return opSUB;
    case tkStar: case tkMulAssign: return opMUL;
    case tkSlash: case tkDivAssign: return opDIV;
    case tkPercent: case tkRemAssign: return opREM;
    case tkEqual: return opCMPEQ;
    case tkNotEqual: return opCMPNE;
    case tkLessEqual: return opCMPLE;
    case tkGreaterEqual: return opCMPGE;
    case tkLess: return opCMPLT;
    case tkGreater: return opCMPGT;
    case tkLogicalAnd: return opLAND;
    case tkLogicalOr: return opLOR;
    case tkAmpersand: case tkAndAssign: return opBAND;
    case tkBar: case tkOrAssign: return opBOR;
    default: return opEND;
    }
}

bool isComparison(TTokenKind op)
{
    return op == tkEqual || op == tkNotEqual || op == tkLessEqual || op == tkLess ||
           op == tkGreaterEqual || op == tkGreater;
}

// Relies on the assignment kinds forming one unbroken run in TTokenKind.
bool isAssignOperator(TTokenKind kind) { return kind >= tkAssign && kind <= tkOrAssign; }

} // namespace

// Parses in 64 bits and then checks the range: 2147483647 is kept, 2147483648 gives -1. Empty text
// and text with anything after the digits give -1 too, so the result alone does not tell a failure
// from a real -1.
int32_t IntegerLiteralValue(const std::string &digits)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < INT32_MIN || value > INT32_MAX)
        return -1;
    return static_cast<int32_t>(value);
}

TSpecScriptCompiler::TNestingGuard::TNestingGuard(TSpecScriptCompiler &compiler) : compiler_(compiler)
{
    // The destructor does not run when the constructor throws, so the count is taken back here.
    // Every recursion of the parser passes through statement or unary, which hold the guards: the
    // body BlockSize = ((1)); uses four levels, one for the statement and three for unary.
    if (++compiler_.nesting_ > kMaxNesting) {
        --compiler_.nesting_;
        compiler_.fail(Format("statements or expressions nested deeper than %d levels", {kMaxNesting}));
    }
}

void TSpecScriptCompiler::Compile(const std::string &fileName, TCompiledBlocks &blocks)
{
    try {
        scanner_.Open(fileName);
        compileScript(blocks);
    } catch (const EScannerError &e) {
        throw ECompilerError(Format("[Specification script compiler] %s", {e.what()}), e.Line(), e.Column());
    }
}

void TSpecScriptCompiler::CompileText(const std::string &text, TCompiledBlocks &blocks)
{
    try {
        scanner_.OpenText(text);
        compileScript(blocks);
    } catch (const EScannerError &e) {
        throw ECompilerError(Format("[Specification script compiler] %s", {e.what()}), e.Line(), e.Column());
    }
}

void TSpecScriptCompiler::compileScript(TCompiledBlocks &blocks)
{
    blocks_ = &blocks;
    nesting_ = 0;
    next();
    while (token_.Kind != tkEOF) {
        if (token_.Kind != tkIdentifier)
            expected("block declaration");
        blockDeclaration();
    }
}

void TSpecScriptCompiler::blockDeclaration()
{
    std::string name = token_.Text;
    // Block names are compared as written, variables in upper case. A name enters the map after
    // its body has compiled, so a declaration that calls itself fails as undeclared.
    if (blocks_->count(name))
        fail(Format("identifier '%s' redeclared", {name}));
    symbols_.clear();
    nextVariable_ = 0;
    // These take the numbers 0, 1 and 2, and the first internal variable gets 3. No declaring
    // opcode is written for them, so their order is part of the byte code's meaning.
    declareVariable("BlockOffset", stDWord, 0);
    declareVariable("BlockSize", stDWord, 0);
    declareVariable("BlockName", stString, 0);
    // Jump targets count from the start of the buffer, and a failed compilation can leave half a
    // body behind.
    code_ = TCodeBuffer();
    next();
    statement();
    code_.EmitOp(opEND);
    (*blocks_)[name] = std::move(code_);
}

void TSpecScriptCompiler::statement()
{
    TNestingGuard guard(*this);
    switch (token_.Kind) {
    case tkLeftBrace: compound(); break;
    case tkIf: ifStatement(); break;
    case tkInternal: internalDeclaration(); break;
    case tkByte:
    case tkWord:
    case tkDWord:
    case tkChar:
    case tkStringType:
    case tkFloat: fieldDeclaration(); break;
    case tkOffset: offsetStatement(); break;
    case tkOutput: outputStatement(); break;
    case tkIdentifier: identifierStatement(); break;
    default: expected("statement");
    }
}

void TSpecScriptCompiler::compound()
{
    next();
    // End of file is no statement, so a missing brace raises an error instead of looping forever.
    // Braces open no scope: variables declared inside stay known until the block declaration ends.
    while (token_.Kind != tkRightBrace)
        statement();
    next();
}

void TSpecScriptCompiler::ifStatement()
{
    next();
    expect(tkLeftParen);
    if (!isInteger(expression()))
        fail("type of expression must be BOOLEAN (INTEGER)");
    expect(tkRightParen);
    int32_t skipThen = code_.EmitJump(opJZ);
    statement();
    if (token_.Kind == tkElse) {
        next();
        int32_t skipElse = code_.EmitJump(opJMP);
        // Patched after the opJMP is written, so that a zero condition lands behind it. In the
        // body if (1) BlockSize++; else BlockSize++; the opJZ operand lies at 6 and the opJMP
        // operand at 27; they are patched to 31, where the else part starts, and 47, where it
        // ends.
        code_.PatchInt(skipThen, code_.Size());
        statement();
        code_.PatchInt(skipElse, code_.Size());
    } else {
        code_.PatchInt(skipThen, code_.Size());
    }
}

void TSpecScriptCompiler::internalDeclaration()
{
    next();
    uint8_t type = parseType();
    int32_t count = parseCharCount(type);
    if (token_.Kind != tkIdentifier)
        expected(TokenKindName(tkIdentifier));
    std::string name = token_.Text;
    // The names size and SIZE clash as variables, but a block name clashes only when spelled the
    // same.
    if (symbols_.count(upperCase(name)) || blocks_->count(name))
        fail(Format("identifier '%s' redeclared", {name}));
    declareVariable(name, type, count);
    const TSymbol &symbol = variable(name);
    // Indexed by TSpecType, whose order differs from that of the opcodes: opDECLBYTE plus stString
    // would be 4 + 3 = 7, which is opDECLFLOAT.
    static const TSpecOpcode declare[] = {opDECLBYTE, opDECLWORD, opDECLDWORD, opDECLSTRING, opDECLCHAR, opDECLFLOAT};
    code_.EmitOp(declare[type], symbol.Number);
    if (type == stChar)
        code_.EmitInt(count);
    next();
    expect(tkSemicolon);
}

void TSpecScriptCompiler::fieldDeclaration()
{
    uint8_t type = parseType();
    int32_t count = parseCharCount(type);
    TSpecOpcode read = parseReadOpcode();
    std::string label = parseLabel();
    expect(tkSemicolon);
    emitRead(read, type, count);
    code_.EmitOp(opEMIT);
    code_.EmitString(label);
}

// Tests the exact type, not its group. A binary operator takes its left operand's type, so with a
// byte variable b, 4 + b is accepted while b + 4 yields stByte and is refused.
void TSpecScriptCompiler::offsetStatement()
{
    next();
    if (expression() != stDWord)
        fail("invalid argument");
    expect(tkSemicolon);
    code_.EmitOp(opSEEK);
}

void TSpecScriptCompiler::outputStatement()
{
    next();
    std::string label = parseLabel();
    expression();
    expect(tkSemicolon);
    code_.EmitOp(opEMIT);
    code_.EmitString(label);
}

// The token after the name decides: a semicolon means a call, the other accepted tokens change a
// variable. Each changing form leaves the new value for the one opSTORE at the end, so x += 2
// becomes opPUSHVAR, opPUSHINT 2, opADD, opSTORE.
void TSpecScriptCompiler::identifierStatement()
{
    std::string name = token_.Text;
    next();
    TTokenKind op = token_.Kind;
    if (op == tkSemicolon) {
        // A call of a declaration compiled earlier in the file.
        if (!blocks_->count(name))
            fail(Format("undeclared identifier: '%s'", {name}));
        next();
        code_.EmitOp(opCALL);
        code_.EmitString(name);
        return;
    }
    if (op != tkRead && !isAssignOperator(op) && op != tkIncrement && op != tkDecrement)
        expected("assignment");
    TSymbol target = variable(name);
    next();
    if (op == tkRead) {
        TSpecOpcode read = token_.Kind == tkBE ? opREADBE : opREADLE;
        if (token_.Kind == tkLE || token_.Kind == tkBE)
            next();
        expect(tkSemicolon);
        // Type and character count come from the variable's declaration; the statement chooses
        // just the byte order, little-endian when left out.
        emitRead(read, target.Type, target.Count);
    } else if (op == tkIncrement || op == tkDecrement) {
        // Counting steps only make sense on whole numbers.
        checkApplicable(tkPercent, target.Type);
        expect(tkSemicolon);
        code_.EmitOp(opPUSHVAR, target.Number);
        code_.EmitOp(opPUSHINT, 1);
        code_.EmitOp(operatorOpcode(op));
    } else if (op == tkAssign) {
        checkCompatible(expression(), target.Type);
        expect(tkSemicolon);
    } else {
        code_.EmitOp(opPUSHVAR, target.Number);
        checkCompatible(expression(), target.Type);
        checkApplicable(op, target.Type);
        expect(tkSemicolon);
        code_.EmitOp(operatorOpcode(op));
    }
    code_.EmitOp(opSTORE, target.Number);
}

// The methods from here to factor form a ladder of precedence, loosest first. As in C, comparisons
// bind tighter than & and |, so a & 1 == 1 is read as a & (1 == 1).
uint8_t TSpecScriptCompiler::expression()
{
    uint8_t type = andExpression();
    while (token_.Kind == tkLogicalOr)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::andExpression);
    return type;
}

uint8_t TSpecScriptCompiler::andExpression()
{
    uint8_t type = bitOrExpression();
    // No jump is emitted for && or ||, so both sides run: in x != 0 && 10 / x > 2 the division is
    // executed even when x is 0.
    while (token_.Kind == tkLogicalAnd)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::bitOrExpression);
    return type;
}

uint8_t TSpecScriptCompiler::bitOrExpression()
{
    uint8_t type = bitAndExpression();
    while (token_.Kind == tkBar)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::bitAndExpression);
    return type;
}

uint8_t TSpecScriptCompiler::bitAndExpression()
{
    uint8_t type = equality();
    while (token_.Kind == tkAmpersand)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::equality);
    return type;
}

uint8_t TSpecScriptCompiler::equality()
{
    uint8_t type = relation();
    while (token_.Kind == tkEqual || token_.Kind == tkNotEqual)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::relation);
    return type;
}

uint8_t TSpecScriptCompiler::relation()
{
    uint8_t type = sum();
    while (token_.Kind == tkLessEqual || token_.Kind == tkLess || token_.Kind == tkGreaterEqual ||
           token_.Kind == tkGreater)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::sum);
    return type;
}

uint8_t TSpecScriptCompiler::sum()
{
    uint8_t type = product();
    // Looping groups equal operators from the left: 10 - 4 - 3 subtracts 4 first, then 3, and
    // gives 3.
    while (token_.Kind == tkPlus || token_.Kind == tkMinus)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::product);
    return type;
}

uint8_t TSpecScriptCompiler::product()
{
    uint8_t type = unary();
    while (token_.Kind == tkStar || token_.Kind == tkSlash || token_.Kind == tkPercent)
        type = binaryOperands(type, token_.Kind, &TSpecScriptCompiler::unary);
    return type;
}

// Entered with token_ on the operator and the left operand's code already emitted; operand parses
// the next tighter level. A comparison yields stDWord whatever it compared, so comparing strings
// can serve as a condition.
uint8_t TSpecScriptCompiler::binaryOperands(uint8_t left, TTokenKind op, uint8_t (TSpecScriptCompiler::*operand)())
{
    next();
    uint8_t right = (this->*operand)();
    checkCompatible(right, left);
    checkApplicable(op, left);
    code_.EmitOp(operatorOpcode(op));
    return isComparison(op) ? uint8_t(stDWord) : left;
}

uint8_t TSpecScriptCompiler::unary()
{
    TNestingGuard guard(*this);
    if (token_.Kind == tkMinus) {
        next();
        // Zero is the left operand of the subtraction, so it must be pushed before the operand's
        // code: -x becomes opPUSHINT 0, opPUSHVAR, opSUB.
        code_.EmitOp(opPUSHINT, 0);
        uint8_t type = unary();
        // The negation subtracts from an integer zero, so it needs an integer.
        checkApplicable(tkPercent, type);
        code_.EmitOp(opSUB);
        return type;
    }
    if (token_.Kind == tkBang) {
        next();
        uint8_t type = unary();
        checkApplicable(tkBang, type);
        code_.EmitOp(opNOT);
        return type;
    }
    return factor();
}

uint8_t TSpecScriptCompiler::factor()
{
    switch (token_.Kind) {
    case tkIdentifier: {
        const TSymbol &symbol = variable(token_.Text);
        code_.EmitOp(opPUSHVAR, symbol.Number);
        next();
        return symbol.Type;
    }
    case tkInteger:
        code_.EmitOp(opPUSHINT, IntegerLiteralValue(token_.Text));
        next();
        return stDWord;
    case tkString: {
        // Using parseLabel applies the 255-byte limit, so EmitString has nothing to cut.
        std::string text = parseLabel();
        code_.EmitOp(opPUSHSTR);
        code_.EmitString(text);
        return stString;
    }
    case tkLeftParen: {
        next();
        uint8_t type = expression();
        expect(tkRightParen);
        return type;
    }
    default: expected("factor");
    }
}

uint8_t TSpecScriptCompiler::parseType()
{
    uint8_t type;
    switch (token_.Kind) {
    case tkByte: type = stByte; break;
    case tkWord: type = stWord; break;
    case tkDWord: type = stDWord; break;
    case tkStringType: type = stString; break;
    case tkChar: type = stChar; break;
    case tkFloat: type = stFloat; break;
    default: expected("type identifier");
    }
    next();
    return type;
}

int32_t TSpecScriptCompiler::parseCharCount(uint8_t type)
{
    if (type != stChar || token_.Kind != tkLeftBracket)
        return 0;
    next();
    if (token_.Kind != tkInteger)
        expected(TokenKindName(tkInteger));
    int32_t count = IntegerLiteralValue(token_.Text);
    // IntegerLiteralValue also returns -1 on failure, so the text tells the two apart: a count of
    // -1 stays, while 3000000000 falls back to 1.
    if (count == -1 && token_.Text != "-1")
        count = 1;
    next();
    expect(tkRightBracket);
    return count;
}

TSpecOpcode TSpecScriptCompiler::parseReadOpcode()
{
    TSpecOpcode read = token_.Kind == tkBE ? opREADBE : opREADLE;
    if (token_.Kind == tkLE || token_.Kind == tkBE)
        next();
    return read;
}

std::string TSpecScriptCompiler::parseLabel()
{
    if (token_.Kind != tkString)
        expected(TokenKindName(tkString));
    if (token_.Text.size() > kMaxStringOperand)
        fail(Format("string longer than %d characters", {int(kMaxStringOperand)}));
    std::string text = token_.Text;
    next();
    return text;
}

// Does not return for an unknown name, so callers use the result unchecked.
const TSpecScriptCompiler::TSymbol &TSpecScriptCompiler::variable(const std::string &name)
{
    auto it = symbols_.find(upperCase(name));
    if (it == symbols_.end())
        fail(Format("undeclared identifier: '%s'", {name}));
    return it->second;
}

void TSpecScriptCompiler::declareVariable(const std::string &name, uint8_t type, int32_t count)
{
    symbols_[upperCase(name)] = TSymbol{type, nextVariable_++, count};
}

void TSpecScriptCompiler::emitRead(TSpecOpcode op, uint8_t type, int32_t count)
{
    code_.EmitOp(op, type);
    if (type == stChar)
        code_.EmitInt(count);
}

// Groups are compared, not types: byte goes with dword and string with char. Integer literals are
// stDWord, so a float variable times 2 is refused.
void TSpecScriptCompiler::checkCompatible(uint8_t right, uint8_t left)
{
    if (TypeGroup(right) != TypeGroup(left))
        fail(Format("incompatible types '%s' and '%s'", {TypeName(right), TypeName(left)}));
}

// With two operands, checkCompatible has run first, so one type stands for both. The default lets
// plus and the comparisons through for text as well. Some callers pass tkPercent simply to demand
// an integer.
void TSpecScriptCompiler::checkApplicable(TTokenKind op, uint8_t type)
{
    TTypeGroup group = TypeGroup(type);
    bool applicable;
    switch (op) {
    case tkMinus:
    case tkStar:
    case tkSlash:
    case tkSubAssign:
    case tkMulAssign:
    case tkDivAssign: applicable = group == TTypeGroup::Integer || group == TTypeGroup::Float; break;
    case tkPercent:
    case tkAmpersand:
    case tkBar:
    case tkLogicalAnd:
    case tkLogicalOr:
    case tkBang:
    case tkRemAssign:
    case tkAndAssign:
    case tkOrAssign: applicable = group == TTypeGroup::Integer; break;
    default: applicable = true; break;
    }
    if (!applicable)
        fail("operator not applicable");
}

void TSpecScriptCompiler::next()
{
    scanner_.NextToken(token_);
}

void TSpecScriptCompiler::expect(TTokenKind kind)
{
    if (token_.Kind != kind)
        expected(TokenKindName(kind));
    next();
}

void TSpecScriptCompiler::expected(const std::string &what)
{
    fail(Format("Expected %s but %s found", {what, TokenKindName(token_.Kind)}));
}

// The position is the scanner's, already past the lookahead token, so the line can be later than
// that of the faulty token. Percent signs are replaced after Format has run, which covers inserted
// names too.
void TSpecScriptCompiler::fail(const std::string &message)
{
    std::string text = Format("Line %d: %s", {scanner_.LineNumber(), message});
    std::string shown;
    for (char c : text) {
        if (c == '%')
            shown += "MOD";
        else
            shown += c;
    }
    throw EScannerError(shown, scanner_.LineNumber(), scanner_.Column());
}
