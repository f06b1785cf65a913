/*
 * Describes script commands in one constant table whose row number is the token: how a command is
 * written, which arguments it takes and what class of command it is. A command entry carries just
 * the token and its arguments; SCUMMToken turns the token into its row, and SCUMMTokenArgTypes
 * goes through SCUMMToken to list the types the row declares. SCUMMTypeName puts a type into words
 * from a second table, indexed by the type itself. Both tables depend on position, so a row or
 * name inserted in the middle renumbers everything behind it. Nothing here is changed at run time.
 */
#include "uSCUMMTokens.h"

namespace {

// One name per TSCUMMType value, in the order of that enum, with satStack's name last because
// SCUMMTypeName uses satStack as its upper bound. The compiler counts the strings itself and does
// not compare them with the enum, so a type added without its name here would shift the names
// behind it and let the highest type read past the end. These words are for people; code that
// decides by type should compare the enum values.
const char *const kTypeNames[] = {
    "unknown", "number", "number or variable", "string", "variable", "list", "actor", "char",
    "costume", "object", "room", "script", "sound", "verb", "stack-item",
};

// Token number: mnemonic, format, number of arguments, argument types, result.
// The result type also classifies a command for the decompilers: satUnk an
// ordinary command, satNum a function, satInt a sub-operation of the command
// before it, satStr a jump or a block's start or end, satVar a stack push.
const TSCUMMTokenInfo kTokens[kSCUMMTokenCount] = {
    {"// Invalid opcode", "; INVALID OPCODE %s", 1, {satUnk}, satUnk}, // 0
    {"// Invalid SO_ACTOR_?", "; INVALID SO_ACTOR %s", 1, {satUnk}, satUnk}, // 1
    {"// Invalid SO_ARRAY_?", "; INVALID SO_ARRAY %s", 1, {satUnk}, satUnk}, // 2
    {"// Invalid SO_ARRAY2_?", "; INVALID SO_ARRAY2 %s", 1, {satUnk}, satUnk}, // 3
    {"// Invalid SO_ASSIGN_?", "; INVALID SO_ASSIGN %s", 1, {satUnk}, satUnk}, // 4
    {"// Invalid SO_BOX_?", "; INVALID SO_BOX %s", 1, {satUnk}, satUnk}, // 5
    {"// Invalid SO_CAMERA_?", "; INVALID SO_CAMERA %s", 1, {satUnk}, satUnk}, // 6
    {"// Invalid SO_PRINT_?", "; INVALID SO_PRINT %s", 1, {satUnk}, satUnk}, // 7
    {"// Invalid SO_EXPRESSION_?", "; INVALID SO_EXPRESSION %s", 1, {satUnk}, satUnk}, // 8
    {"// Invalid SO_DRAW_OBJECT_?", "; INVALID SO_DRAW_OBJECT %s", 1, {satUnk}, satUnk}, // 9
    {"// Invalid SO_HEAP_?", "; INVALID SO_HEAP %s", 1, {satUnk}, satUnk}, // 10
    {"// Invalid SO_ROOM_?", "; INVALID SO_ROOM %s", 1, {satUnk}, satUnk}, // 11
    {"// Invalid SO_STRING_?", "; INVALID SO_STRING %s", 1, {satUnk}, satUnk}, // 12
    {"// Invalid SO_SYSTEM_?", "; INVALID SO_SYSTEM %s", 1, {satUnk}, satUnk}, // 13
    {"// Invalid SO_USERFACE_?", "; INVALID SO_USERFACE %s", 1, {satUnk}, satUnk}, // 14
    {"// Invalid SO_VERBS_?", "; INVALID SO_VERBS %s", 1, {satUnk}, satUnk}, // 15
    {"// Invalid SO_VERB_?", "; INVALID SO_VERB %s", 1, {satUnk}, satUnk}, // 16
    {"// Invalid SO_WAIT_FOR_?", "; INVALID SO_WAIT_FOR %s", 1, {satUnk}, satUnk}, // 17
    {"+", "%s + %s", 2, {satInt, satInt}, satNum}, // 18
    {"-", "%s - %s", 2, {satInt, satInt}, satNum}, // 19
    {"*", "%s * %s", 2, {satInt, satInt}, satNum}, // 20
    {"/", "%s / %s", 2, {satInt, satInt}, satNum}, // 21
    {"%", "%s mod %s", 2, {satInt, satInt}, satNum}, // 22
    {"&&", "%s && %s", 2, {satInt, satInt}, satNum}, // 23
    {"||", "%s || %s", 2, {satInt, satInt}, satNum}, // 24
    {"&", "%s & %s", 2, {satInt, satInt}, satNum}, // 25
    {"|", "%s | %s", 2, {satInt, satInt}, satNum}, // 26
    {"==", "%s == %s", 2, {satInt, satInt}, satNum}, // 27
    {">=", "%s >= %s", 2, {satInt, satInt}, satNum}, // 28
    {">", "%s > %s", 2, {satInt, satInt}, satNum}, // 29
    {"<=", "%s <= %s", 2, {satInt, satInt}, satNum}, // 30
    {"<", "%s < %s", 2, {satInt, satInt}, satNum}, // 31
    {"!=", "%s != %s", 2, {satInt, satInt}, satNum}, // 32
    {"!", "!%s", 1, {satInt}, satNum}, // 33
    {"%s++", "%s++", 1, {satVar}, satUnk}, // 34
    {"%s--", "%s--", 1, {satVar}, satUnk}, // 35
    {"%s =", "%s = %s", 2, {satVar, satInt}, satUnk}, // 36
    {"[%s] +=", "[%s] += %s", 2, {satVar, satInt}, satUnk}, // 37
    {"[%s] -=", "[%s] -= %s", 2, {satVar, satInt}, satUnk}, // 38
    {"[%s] =", "[%s] = %s", 2, {satVar, satInt}, satUnk}, // 39
    {"set-variable-bit", "set %s bit %s to %s", 3, {satVar, satInt, satInt}, satUnk}, // 40
    {"get-variable-bit", "%s = get %s bit %s", 3, {satVar, satInt, satInt}, satUnk}, // 41
    {"%s[]++", "%s[%s]++", 2, {satVar, satInt}, satUnk}, // 42
    {"%s[]--", "%s[%s]--", 2, {satVar, satInt}, satUnk}, // 43
    {"%s[a] =", "%s[%s] = %s", 3, {satVar, satInt, satInt}, satUnk}, // 44
    {"%s[a,b] =", "%s[%s,%s] = %s", 4, {satVar, satInt, satInt, satInt}, satUnk}, // 45
    {"push-number", "push %s", 1, {satNum}, satVar}, // 46
    {"push-variable", "push %s", 1, {satVar}, satVar}, // 47
    {"push-array-value", "%s[%s]", 2, {satVar, satInt}, satVar}, // 48
    {"push-array2-value", "%s[%s,%s]", 3, {satVar, satInt, satInt}, satVar}, // 49
    {"pop", "pop", 1, {satInt}, satVar}, // 50
    {"dup", "dup", 1, {satInt}, satVar}, // 51
    {"if", "if !(%s)", 2, {satInt, satNum}, satStr}, // 52
    {"if-not", "if (%s)", 2, {satInt, satNum}, satStr}, // 53
    {"if-not-class", "if (class-of %s is %s)", 3, {satObj, satInt, satNum}, satStr}, // 54
    {"if-not-class", "if (class-of %s is [%s])", 3, {satObj, satList, satNum}, satStr}, // 55
    {"if-not-state", "if (state-of %s is %s)", 3, {satObj, satInt, satNum}, satStr}, // 56
    {"if-state", "if !(state-of %s is %s)", 3, {satObj, satInt, satNum}, satStr}, // 57
    {"if-state-0", "if !(%s is state-0)", 2, {satObj, satNum}, satStr}, // 58
    {"if-state-1", "if !(%s is state-1)", 2, {satObj, satNum}, satStr}, // 59
    {"if-state-2", "if !(%s is state-2)", 2, {satObj, satNum}, satStr}, // 60
    {"if-state-3", "if !(%s is state-3)", 2, {satObj, satNum}, satStr}, // 61
    {"if-not-state-0", "if (%s is state-0)", 2, {satObj, satNum}, satStr}, // 62
    {"if-not-state-1", "if (%s is state-1)", 2, {satObj, satNum}, satStr}, // 63
    {"if-not-state-2", "if (%s is state-2)", 2, {satObj, satNum}, satStr}, // 64
    {"if-not-state-3", "if (%s is state-3)", 2, {satObj, satNum}, satStr}, // 65
    {"if %s ==", "if (%s != %s)", 3, {satVar, satInt, satNum}, satStr}, // 66
    {"if %s >=", "if (%s < %s)", 3, {satVar, satInt, satNum}, satStr}, // 67
    {"if %s >", "if (%s <= %s)", 3, {satVar, satInt, satNum}, satStr}, // 68
    {"if %s <=", "if (%s > %s)", 3, {satVar, satInt, satNum}, satStr}, // 69
    {"if %s <", "if (%s >= %s)", 3, {satVar, satInt, satNum}, satStr}, // 70
    {"if %s !=", "if (%s == %s)", 3, {satVar, satInt, satNum}, satStr}, // 71
    {"if not-in-box", "if (%s is-in-box %s)", 3, {satAct, satInt, satNum}, satStr}, // 72
    {"jump", "jump %s", 1, {satNum}, satStr}, // 73
    {"%s +=", "%s += %s", 2, {satVar, satInt}, satUnk}, // 74
    {"%s -=", "%s -= %s", 2, {satVar, satInt}, satUnk}, // 75
    {"%s *=", "%s *= %s", 2, {satVar, satInt}, satUnk}, // 76
    {"%s /=", "%s /= %s", 2, {satVar, satInt}, satUnk}, // 77
    {"%s &=", "%s &= %s", 2, {satVar, satInt}, satUnk}, // 78
    {"%s |=", "%s |= %s", 2, {satVar, satInt}, satUnk}, // 79
    {"expression", "%s =", 1, {satVar}, satUnk}, // 80
    {"actobj-stamp", "stamp %s at %s,%s state %s", 4, {satObj, satInt, satInt, satInt}, satUnk}, // 81
    {"actor-elevation", "actor-elevation %s", 2, {satAct, satInt}, satUnk}, // 82
    {"actor-stuff", "actor", 0, {}, satUnk}, // 83
    {"array-localize", "localize %s", 1, {satInt}, satUnk}, // 84
    {"array-shuffle", "shuffle %s", 1, {satInt}, satUnk}, // 85
    {"assign-array", "%s = [%s]", 2, {satVar, satList}, satUnk}, // 86
    {"blast-object", "blast-object %s at %s,%s width %s height %s", 5, {satObj, satInt, satInt, satInt, satInt}, satUnk}, // 87
    {"blast-object-window", "blast-object-window %s,%s %s,%s", 4, {satInt, satInt, satInt, satInt}, satUnk}, // 88
    {"blast-text", "blast-text", 0, {}, satUnk}, // 89
    {"break-here", "break-here", 0, {}, satUnk}, // 90
    {"break-here-var", "break-here %s", 1, {satInt}, satUnk}, // 91
    {"camera-at", "camera-at %s", 1, {satInt}, satUnk}, // 92
    {"camera-at", "camera-at %s,%s", 2, {satInt, satInt}, satUnk}, // 93
    {"camera-follow", "camera-follow %s", 1, {satAct}, satUnk}, // 94
    {"camera-pan-to", "camera-pan-to %s", 1, {satInt}, satUnk}, // 95
    {"camera-pan-to", "camera-pan-to %s,%s", 2, {satInt, satInt}, satUnk}, // 96
    {"close-file", "close-file %s", 1, {satInt}, satUnk}, // 97
    {"chain-script", "chain-script %s", 1, {satScr}, satUnk}, // 98
    {"chain-script", "chain-script %s %s %s", 3, {satInt, satScr, satList}, satUnk}, // 99
    {"class-of", "class-of %s is %s", 2, {satObj, satList}, satUnk}, // 100
    {"come-out-door", "come-out-door %s in-room %s at %s,%s", 4, {satObj, satRoom, satInt, satInt}, satUnk}, // 101
    {"come-out-door", "come-out-door %s %s at %s,%s", 4, {satRoom, satObj, satInt, satInt}, satUnk}, // 102
    {"come-out-door", "come-out-door %s at %s,%s", 3, {satObj, satInt, satInt}, satUnk}, // 103
    {"current-room", "current-room %s", 1, {satRoom}, satUnk}, // 104
    {"cut-scene", "cut-scene {", 0, {}, satStr}, // 105
    {"cut-scene", "cut-scene %s {", 1, {satList}, satStr}, // 106
    {"debug", "debug %s", 1, {satInt}, satUnk}, // 107
    {"debug-windex", "debug-windex %s", 1, {satStr}, satUnk}, // 108
    {"delete-file", "delete-file %s", 1, {satStr}, satUnk}, // 109
    {"do-animation", "do-animation %s %s", 2, {satAct, satInt}, satUnk}, // 110
    {"do-sentence", "do-sentence %s %s %s %s", 4, {satVerb, satObj, satObj, satInt}, satUnk}, // 111
    {"do-sentence", "do-sentence %s %s %s", 3, {satVerb, satObj, satObj}, satUnk}, // 112
    {"do-sentence", "do-sentence %s %s %s %s", 4, {satVerb, satObj, satInt, satObj}, satUnk}, // 113
    {"draw-box", "draw-box %s,%s %s,%s color %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 114
    {"draw-object", "draw-object %s at %s,%s state %s", 4, {satObj, satInt, satInt, satInt}, satUnk}, // 115
    {"draw-object", "draw-object %s at %s,%s", 3, {satObj, satInt, satInt}, satUnk}, // 116
    {"draw-object-stuff", "draw-object %s", 1, {satObj}, satUnk}, // 117
    {"end-cut-scene", "} ; end-cut-scene", 0, {}, satStr}, // 118
    {"end-script", "; end-script", 0, {}, satUnk}, // 119
    {"face-towards", "face %s towards %s", 2, {satAct, satObj}, satUnk}, // 120
    {"freeze-scripts", "freeze-scripts %s", 1, {satInt}, satUnk}, // 121
    {"get-time-date", "get-time-date", 0, {}, satUnk}, // 122
    {"kludge", "kludge %s", 1, {satList}, satList}, // 123
    {"lights", "lights %s %s %s", 3, {satInt, satInt, satInt}, satUnk}, // 124
    {"new-name-of", "new-name-of %s is %s", 2, {satObj, satStr}, satUnk}, // 125
    {"object-state", "state-of %s is %s ; O_OBJECT_STATE!!!", 2, {satObj, satInt}, satUnk}, // 126
    {"object-xy", "put-object %s at %s,%s", 3, {satObj, satInt, satInt}, satUnk}, // 127
    {"override", "override %s", 1, {satInt}, satUnk}, // 128
    {"override-on", "override %s", 1, {satNum}, satStr}, // 129
    {"override-off", "override off", 0, {}, satUnk}, // 130
    {"owner-of", "owner-of %s is %s", 2, {satObj, satAct}, satUnk}, // 131
    {"pick-up-object", "pick-up %s", 1, {satObj}, satUnk}, // 132
    {"pick-up-object", "pick-up %s in-room %s", 2, {satObj, satRoom}, satUnk}, // 133
    {"print-cursor", "print-cursor", 0, {}, satUnk}, // 134
    {"print-debug", "print-debug", 0, {}, satUnk}, // 135
    {"print-line", "print-line", 0, {}, satUnk}, // 136
    {"print-system", "print-system", 0, {}, satUnk}, // 137
    {"print-cursor-simple", "print-cursor %s", 1, {satStr}, satUnk}, // 138
    {"print-debug-simple", "print-debug %s", 1, {satStr}, satUnk}, // 139
    {"print-line-simple", "print-line %s", 1, {satStr}, satUnk}, // 140
    {"print-system-simple", "print-system %s", 1, {satStr}, satUnk}, // 141
    {"pseudo-room", "pseudo-room %s [%s]", 2, {satRoom, satList}, satUnk}, // 142
    {"put-actor-at-object", "put-actor %s at-object %s", 2, {satAct, satObj}, satUnk}, // 143
    {"put-actor-at-actobj", "put-actor %s at-actobj %s in-room %s", 3, {satAct, satObj, satRoom}, satUnk}, // 144
    {"put-actor-at-actobj", "put-actor %s at-actobj %s", 2, {satAct, satObj}, satUnk}, // 145
    {"put-actor-at-xy", "put-actor %s at %s,%s", 3, {satAct, satInt, satInt}, satUnk}, // 146
    {"put-actor-at-xy", "put-actor %s at %s,%s in-room %s", 4, {satAct, satInt, satInt, satRoom}, satUnk}, // 147
    {"put-actor-in-room", "put-actor %s in-room %s", 2, {satAct, satRoom}, satUnk}, // 148
    {"read-file", "read-file %s %s", 2, {satInt, satInt}, satUnk}, // 149
    {"reset-sentence", "reset-sentence", 0, {}, satUnk}, // 150
    {"return", "return", 0, {}, satUnk}, // 151
    {"room-fade", "room-fade %s", 2, {satInt, satInt}, satUnk}, // 152
    {"save-load-game", "save-load-game %s", 1, {satInt}, satUnk}, // 153
    {"save-load-vars", "save-load-vars %s", 0, {}, satUnk}, // 154
    {"say-line", "say-line %s", 1, {satAct}, satUnk}, // 155
    {"say-line", "say-line", 0, {}, satUnk}, // 156
    {"say-line-default", "say-line", 0, {}, satUnk}, // 157
    {"say-line-simple", "say-line %s %s", 2, {satAct, satStr}, satUnk}, // 158
    {"say-line-simple-default", "say-line %s", 1, {satStr}, satUnk}, // 159
    {"set-box", "set-box [%s] %s", 2, {satList, satInt}, satUnk}, // 160
    {"set-box-path", "create-box-path", 0, {}, satUnk}, // 161
    {"set-box-set", "set-box-set %s", 1, {satInt}, satUnk}, // 162
    {"sleep-jiffies", "sleep-for %s jiffies", 1, {satInt}, satUnk}, // 163
    {"sleep-seconds", "sleep-for %s seconds", 1, {satInt}, satUnk}, // 164
    {"sleep-minutes", "sleep-for %s minutes", 1, {satInt}, satUnk}, // 165
    {"sound-kludge", "sound-kludge %s", 1, {satList}, satChar}, // 166
    {"start-music", "start-music %s", 1, {satSou}, satUnk}, // 167
    {"start-object", "start-object %s %s %s %s", 4, {satInt, satObj, satVerb, satList}, satUnk}, // 168
    {"start-object-quick", "start-object %s %s %s", 3, {satObj, satVerb, satList}, satUnk}, // 169
    {"start-script", "start-script %s", 1, {satScr}, satUnk}, // 170
    {"start-script", "start-script %s %s %s", 3, {satInt, satScr, satList}, satUnk}, // 171
    {"start-script-quick", "start-script %s %s", 2, {satScr, satList}, satUnk}, // 172
    {"start-sound", "start-sound %s", 1, {satSou}, satUnk}, // 173
    {"start-video", "start-video %s", 1, {satStr}, satUnk}, // 174
    {"state-of", "state-of %s is %s", 2, {satObj, satInt}, satUnk}, // 175
    {"state-set-0", "state-of %s is state-0", 1, {satObj}, satUnk}, // 176
    {"state-set-1", "state-of %s is state-1", 1, {satObj}, satUnk}, // 177
    {"state-set-2", "state-of %s is state-2", 1, {satObj}, satUnk}, // 178
    {"state-set-3", "state-of %s is state-3", 1, {satObj}, satUnk}, // 179
    {"state-clr-0", "state-of %s is not-state-0", 1, {satObj}, satUnk}, // 180
    {"state-clr-1", "state-of %s is not-state-1", 1, {satObj}, satUnk}, // 181
    {"state-clr-2", "state-of %s is not-state-2", 1, {satObj}, satUnk}, // 182
    {"state-clr-3", "state-of %s is not-state-3", 1, {satObj}, satUnk}, // 183
    {"stop-music", "stop-music", 0, {}, satUnk}, // 184
    {"stop-object", "stop-object %s", 1, {satObj}, satUnk}, // 185
    {"stop-script", "stop-script %s", 1, {satScr}, satUnk}, // 186
    {"stop-sentence", "stop-sentence", 0, {}, satUnk}, // 187
    {"stop-sound", "stop-sound %s", 1, {satSou}, satUnk}, // 188
    {"stop-talk", "stop-talk", 0, {}, satUnk}, // 189
    {"userface", "userface %s", 1, {satInt}, satUnk}, // 190
    {"verb-of", "verb-of %s is %s", 2, {satObj, satVerb}, satUnk}, // 191
    {"verb-stuff", "verb", 0, {}, satUnk}, // 192
    {"walk-actor-to-actobj", "walk %s to-actobj %s %s", 3, {satAct, satObj, satInt}, satUnk}, // 193
    {"walk-actor-to-actor", "walk %s to-actor %s %s", 3, {satAct, satAct, satInt}, satUnk}, // 194
    {"walk-actor-to-object", "walk %s to-object %s", 2, {satAct, satObj}, satUnk}, // 195
    {"walk-actor-to-xy", "walk %s to %s,%s", 3, {satAct, satInt, satInt}, satUnk}, // 196
    {"unknown-E0", "unknown-E0 %s, %s", 2, {satInt, satInt}, satUnk}, // 197
    {"unknown-E4", "unknown-E4 %s", 1, {satInt}, satUnk}, // 198
    {"unknown-EA", "unknown-EA %s", 1, {satInt}, satUnk}, // 199
    {"unknown-FA", "unknown-FA %s, %s", 2, {satInt, satStr}, satUnk}, // 200
    {"f-abs", "abs(%s)", 1, {satInt}, satNum}, // 201
    {"f-actor-anim-counter", "actor-anim-counter(%s)", 1, {satAct}, satNum}, // 202
    {"f-actor-box", "actor-box(%s)", 1, {satAct}, satNum}, // 203
    {"f-actor-chore", "actor-chore(%s)", 1, {satAct}, satNum}, // 204
    {"f-actor-costume", "actor-costume(%s)", 1, {satAct}, satNum}, // 205
    {"f-actor-depth", "actor-depth(%s)", 1, {satAct}, satNum}, // 206
    {"f-actor-elevation", "actor-elevation(%s)", 1, {satAct}, satNum}, // 207
    {"f-actobj-facing", "actobj-facing(%s)", 1, {satObj}, satNum}, // 208
    {"f-actor-inventory", "actor-inventory(%s,%s)", 2, {satAct, satInt}, satNum}, // 209
    {"f-actor-inventory-count", "actor-inventory-count(%s)", 1, {satAct}, satNum}, // 210
    {"f-actor-moving", "actor-moving(%s)", 1, {satAct}, satNum}, // 211
    {"f-actor-room", "actor-room(%s)", 1, {satAct}, satNum}, // 212
    {"f-actor-scale", "actor-scale(%s)", 1, {satAct}, satNum}, // 213
    {"f-actor-variable", "actor-variable(%s,%s)", 2, {satAct, satInt}, satNum}, // 214
    {"f-actor-width", "actor-width(%s)", 1, {satAct}, satNum}, // 215
    {"f-actor-zplane", "actor-zplane(%s)", 1, {satAct}, satNum}, // 216
    {"f-actobj-x", "actobj-x(%s)", 1, {satObj}, satNum}, // 217
    {"f-actobj-y", "actobj-y(%s)", 1, {satObj}, satNum}, // 218
    {"f-class-of", "class-of(%s,%s)", 2, {satObj, satList}, satNum}, // 219
    {"f-closest-actobj", "closest-actobj(%s)", 1, {satAct}, satNum}, // 220
    {"f-find-actor", "find-actor(%s,%s)", 2, {satInt, satInt}, satNum}, // 221
    {"f-find-all-objects", "find-all-objects(%s)", 1, {satRoom}, satNum}, // 222
    {"f-find-object", "find-object(%s,%s)", 2, {satInt, satInt}, satNum}, // 223
    {"f-find-verb", "find-verb(%s,%s)", 2, {satInt, satInt}, satNum}, // 224
    {"f-in-box", "%s in-box %s", 2, {satAct, satInt}, satNum}, // 225
    {"f-in-set", "%s in-set [%s]", 2, {satInt, satList}, satNum}, // 226
    {"f-kludge", "kludge(%s)", 1, {satList}, satAct}, // 227
    {"f-object-image-x", "object-image-x(%s)", 1, {satObj}, satNum}, // 228
    {"f-object-image-y", "object-image-y(%s)", 1, {satObj}, satNum}, // 229
    {"f-object-image-width", "object-image-width(%s)", 1, {satObj}, satNum}, // 230
    {"f-object-image-height", "object-image-height(%s)", 1, {satObj}, satNum}, // 231
    {"f-object-running", "object-running(%s)", 1, {satObj}, satNum}, // 232
    {"f-open-file", "open-file(%s)", 1, {satStr}, satNum}, // 233
    {"f-owner-of", "owner-of(%s)", 1, {satObj}, satNum}, // 234
    {"f-pick", "pick(%s,[%s])", 2, {satInt, satList}, satNum}, // 235
    {"f-pick-default", "pick-default(%s,[%s],%s)", 3, {satInt, satList, satInt}, satNum}, // 236
    {"f-pick-random", "pick-random([%s])", 1, {satList}, satNum}, // 237
    {"f-pixel", "pixel(%s,%s)", 2, {satInt, satInt}, satNum}, // 238
    {"f-proximity-2actobjs", "proximity-2actobjs(%s,%s)", 2, {satObj, satObj}, satNum}, // 239
    {"f-proximity-2points", "proximity-2points(%s,%s,%s,%s)", 4, {satInt, satInt, satInt, satInt}, satNum}, // 240
    {"f-proximity-actobj-point", "proximity-actobj-point(%s,%s,%s)", 3, {satObj, satInt, satInt}, satNum}, // 241
    {"f-random", "random(%s)", 1, {satInt}, satNum}, // 242
    {"f-random-between", "random(%s,%s)", 2, {satInt, satInt}, satNum}, // 243
    {"f-room-script-running", "room-script-running(%s)", 1, {satScr}, satNum}, // 244
    {"f-script-running", "script-running(%s)", 1, {satScr}, satNum}, // 245
    {"f-sound-running", "sound-running(%s)", 1, {satSou}, satNum}, // 246
    {"f-state-of", "state-of(%s)", 1, {satObj}, satNum}, // 247
    {"f-start-object", "start-object(%s,%s,[%s])", 3, {satObj, satVerb, satList}, satNum}, // 248
    {"f-start-script", "start-script(%s,[%s])", 2, {satScr, satList}, satNum}, // 249
    {"f-string-width", "string-width(%s)", 1, {satVar}, satNum}, // 250
    {"f-string-width", "string-width(%s,%s)", 2, {satStr, satChar}, satNum}, // 251
    {"f-valid-verb", "valid-verb(%s,%s)", 2, {satObj, satVerb}, satNum}, // 252
    {"f-verb-of", "verb-of(%s)", 1, {satObj}, satNum}, // 253
    {"f-verb-x", "verb-x(%s)", 1, {satVerb}, satNum}, // 254
    {"f-verb-y", "verb-y(%s)", 1, {satVerb}, satNum}, // 255
    {"actor-init", "%s", 1, {satAct}, satInt}, // 256
    {"actor-default", "default", 0, {}, satInt}, // 257
    {"actor-costume", "costume %s", 1, {satCost}, satInt}, // 258
    {"actor-step-dist", "step-dist %s,%s", 2, {satInt, satInt}, satInt}, // 259
    {"actor-animation-walk", "walk-animation %s", 1, {satInt}, satInt}, // 260
    {"actor-animation-talk", "talk-animation %s,%s", 2, {satInt, satInt}, satInt}, // 261
    {"actor-animation-stand", "stand-animation %s", 1, {satInt}, satInt}, // 262
    {"actor-animation-default", "default-animation", 0, {}, satInt}, // 263
    {"actor-animation-init", "init-animation %s", 1, {satInt}, satInt}, // 264
    {"actor-new", "new", 0, {}, satInt}, // 265
    {"actor-elevation", "elevation %s", 1, {satInt}, satInt}, // 266
    {"actor-palette", "palette %s is %s", 2, {satInt, satInt}, satInt}, // 267
    {"actor-talk-color", "talk-color %s", 1, {satInt}, satInt}, // 268
    {"actor-name", "name %s", 1, {satStr}, satInt}, // 269
    {"actor-width", "width %s", 1, {satInt}, satInt}, // 270
    {"actor-scale", "scale %s", 1, {satInt}, satInt}, // 271
    {"actor-scale-xy", "scale %s,%s", 2, {satInt, satInt}, satInt}, // 272
    {"actor-never-zclip", "never-zclip", 0, {}, satInt}, // 273
    {"actor-always-zclip", "always-zclip %s", 1, {satInt}, satInt}, // 274
    {"actor-ignore-boxes", "ignore-boxes", 0, {}, satInt}, // 275
    {"actor-follow-boxes", "follow-boxes", 0, {}, satInt}, // 276
    {"actor-animation-speed", "animation-speed %s", 1, {satInt}, satInt}, // 277
    {"actor-special-draw", "special-draw %s", 1, {satInt}, satInt}, // 278
    {"actor-text-offset", "text-offset %s,%s", 2, {satInt, satInt}, satInt}, // 279
    {"actor-variable", "variable %s is %s", 2, {satInt, satInt}, satInt}, // 280
    {"actor-ignore-turns-on", "ignore-turns-on", 0, {}, satInt}, // 281
    {"actor-ignore-turns-off", "ignore-turns-off", 0, {}, satInt}, // 282
    {"actor-depth", "depth %s", 1, {satInt}, satInt}, // 283
    {"actor-walk-script", "walk-script %s", 1, {satScr}, satInt}, // 284
    {"actor-stop", "stop", 0, {}, satInt}, // 285
    {"actor-face", "face %s", 1, {satInt}, satInt}, // 286
    {"actor-turn", "turn %s", 1, {satInt}, satInt}, // 287
    {"actor-walk-pause", "walk-pause", 0, {}, satInt}, // 288
    {"actor-walk-resume", "walk-resume", 0, {}, satInt}, // 289
    {"actor-talk-script", "talk-script %s", 1, {satScr}, satInt}, // 290
    {"actor-volume", "volume %s", 1, {satInt}, satInt}, // 291
    {"actor-frequency", "frequency %s", 1, {satInt}, satInt}, // 292
    {"actor-pan", "pan %s", 1, {satInt}, satInt}, // 293
    {"actor-sound", "sound %s", 1, {satSou}, satInt}, // 294
    {"actor-sound", "sound %s", 1, {satList}, satInt}, // 295
    {"actor-color", "color %s", 1, {satInt}, satInt}, // 296
    {"actor-unknown-00", "unknown-00 %s", 1, {satInt}, satInt}, // 297
    {"actor-unknown-07", "unknown-07 %s %s %s", 3, {satInt, satInt, satInt}, satInt}, // 298
    {"actor-unknown-15", "unknown-15", 0, {}, satInt}, // 299
    {"actor-unknown-82", "unknown-82 %s %s %s", 3, {satInt, satInt, satInt}, satInt}, // 300
    {"actor-end", "", 0, {}, satInt}, // 301
    {"array-scummvar", "array %s[%s]", 2, {satVar, satInt}, satUnk}, // 302
    {"array-string", "string %s[%s]", 2, {satVar, satInt}, satUnk}, // 303
    {"array-unknown-200", "unknown-array-200 %s[%s]", 2, {satVar, satInt}, satUnk}, // 304
    {"array-unknown-201", "unknown-array-201 %s[%s]", 2, {satVar, satInt}, satUnk}, // 305
    {"array-unknown-202", "unknown-array-202 %s[%s]", 2, {satVar, satInt}, satUnk}, // 306
    {"array-undim", "un-dim %s", 1, {satVar}, satUnk}, // 307
    {"array2-scummvar", "array %s[%s,%s]", 3, {satVar, satInt, satInt}, satUnk}, // 308
    {"array2-string", "string %s[%s,%s]", 3, {satVar, satInt, satInt}, satUnk}, // 309
    {"array2-unknown-200", "unknown-array-200 %s[%s,%s]", 3, {satVar, satInt, satInt}, satUnk}, // 310
    {"array2-unknown-201", "unknown-array-201 %s[%s,%s]", 3, {satVar, satInt, satInt}, satUnk}, // 311
    {"array2-unknown-202", "unknown-array-202 %s[%s,%s]", 3, {satVar, satInt, satInt}, satUnk}, // 312
    {"array2-undim", "un-dim2 %s", 1, {satVar}, satUnk}, // 313
    {"string %s =", "string %s[%s] = %s", 3, {satVar, satInt, satStr}, satUnk}, // 314
    {"array %s =", "array %s[%s] = [%s]", 3, {satVar, satInt, satList}, satUnk}, // 315
    {"array2 %s =", "array %s[%s,%s] = [%s]", 4, {satVar, satInt, satList, satInt}, satUnk}, // 316
    {"box-flags", "set-box-flags %s %s", 2, {satInt, satInt}, satUnk}, // 317
    {"box-scale", "set-box-scale %s %s", 2, {satInt, satInt}, satUnk}, // 318
    {"box-unknown-03", "set-box-unknown-03 %s %s", 2, {satInt, satInt}, satUnk}, // 319
    {"box-path", "create-box-path", 0, {}, satUnk}, // 320
    {"camera-pause", "camera-pause", 0, {}, satUnk}, // 321
    {"camera-resume", "camera-resume", 0, {}, satUnk}, // 322
    {"draw-object-at", "at %s,%s", 2, {satInt, satInt}, satInt}, // 323
    {"draw-object-state", "state %s", 1, {satInt}, satInt}, // 324
    {"draw-object-draw", "", 0, {}, satInt}, // 325
    {"expression-factor", "%s", 1, {satInt}, satInt}, // 326
    {"expression +", "%s + %s", 2, {satStack, satStack}, satInt}, // 327
    {"expression -", "%s - %s", 2, {satStack, satStack}, satInt}, // 328
    {"expression *", "%s * %s", 2, {satStack, satStack}, satInt}, // 329
    {"expression /", "%s / %s", 2, {satStack, satStack}, satInt}, // 330
    {"expression-execute", "execute", 0, {}, satInt}, // 331
    {"expression-end", "expr-end", 0, {}, satInt}, // 332
    {"load-object", "load-object %s", 1, {satObj}, satUnk}, // 333
    {"load-object", "load-object %s in-room %s", 2, {satObj, satRoom}, satUnk}, // 334
    {"load-charset", "load-charset %s", 1, {satChar}, satUnk}, // 335
    {"load-script", "load-script %s", 1, {satScr}, satUnk}, // 336
    {"load-sound", "load-sound %s", 1, {satSou}, satUnk}, // 337
    {"load-costume", "load-costume %s", 1, {satCost}, satUnk}, // 338
    {"load-room", "load-room %s", 1, {satRoom}, satUnk}, // 339
    {"nuke-script", "nuke-script %s", 1, {satScr}, satUnk}, // 340
    {"nuke-sound", "nuke-sound %s", 1, {satSou}, satUnk}, // 341
    {"nuke-costume", "nuke-costume %s", 1, {satCost}, satUnk}, // 342
    {"nuke-room", "nuke-room %s", 1, {satRoom}, satUnk}, // 343
    {"lock-script", "lock-script %s", 1, {satScr}, satUnk}, // 344
    {"lock-sound", "lock-sound %s", 1, {satSou}, satUnk}, // 345
    {"lock-costume", "lock-costume %s", 1, {satCost}, satUnk}, // 346
    {"lock-room", "lock-room %s", 1, {satRoom}, satUnk}, // 347
    {"unlock-script", "unlock-script %s", 1, {satScr}, satUnk}, // 348
    {"unlock-sound", "unlock-sound %s", 1, {satSou}, satUnk}, // 349
    {"unlock-costume", "unlock-costume %s", 1, {satCost}, satUnk}, // 350
    {"unlock-room", "unlock-room %s", 1, {satRoom}, satUnk}, // 351
    {"heap-clear", "heap-clear", 0, {}, satUnk}, // 352
    {"nuke-charset", "nuke-charset %s", 1, {satChar}, satUnk}, // 353
    {"heap-unknown-32", "heap-unknown-32 %s", 1, {satInt}, satUnk}, // 354
    {"heap-unknown-33", "heap-unknown-33 %s", 1, {satInt}, satUnk}, // 355
    {"heap-unknown-35", "heap-unknown-35 %s %s", 2, {satInt, satInt}, satUnk}, // 356
    {"heap-unknown-36", "heap-unknown-36 %s %s %s", 3, {satInt, satInt, satInt}, satUnk}, // 357
    {"heap-unknown-37", "heap-unknown-37 %s %s", 2, {satInt, satInt}, satUnk}, // 358
    {"print-at", "at %s,%s", 2, {satInt, satInt}, satInt}, // 359
    {"print-color", "color %s", 1, {satInt}, satInt}, // 360
    {"print-right", "right %s", 1, {satInt}, satInt}, // 361
    {"print-center", "center", 0, {}, satInt}, // 362
    {"print-left", "left", 0, {}, satInt}, // 363
    {"print-overhead", "overhead", 0, {}, satInt}, // 364
    {"print-string", "%s", 1, {satStr}, satInt}, // 365
    {"print-mumble", "mumble", 0, {}, satInt}, // 366
    {"print-wrap", "wrap", 0, {}, satInt}, // 367
    {"print-charset", "charset %s", 1, {satChar}, satInt}, // 368
    {"print-baseop", "baseop %s", 1, {satAct}, satInt}, // 369
    {"print-baseop", "baseop", 0, {}, satInt}, // 370
    {"print-talkie-cd", "talkie %s %s", 2, {satInt, satInt}, satInt}, // 371
    {"print-unknown-03", "unknown-03 %s %s", 2, {satInt, satInt}, satInt}, // 372
    {"print-end", "", 0, {}, satInt}, // 373
    {"room-scroll", "room-scroll %s %s", 2, {satInt, satInt}, satUnk}, // 374
    {"room-set-screen", "room-set-screen %s %s", 2, {satInt, satInt}, satUnk}, // 375
    {"room-palette", "room-palette %s in %s", 2, {satInt, satInt}, satUnk}, // 376
    {"room-palette", "room-palette %s,%s,%s in %s", 4, {satInt, satInt, satInt, satInt}, satUnk}, // 377
    {"room-shake-on", "room-shake-on", 0, {}, satUnk}, // 378
    {"room-shake-off", "room-shake-off", 0, {}, satUnk}, // 379
    {"room-intensity", "room-intensity %s in %s to %s", 3, {satInt, satInt, satInt}, satUnk}, // 380
    {"room-save-load-game", "room-save-load-game %s %s", 2, {satInt, satInt}, satUnk}, // 381
    {"room-fade", "room-fade %s", 1, {satInt}, satUnk}, // 382
    {"room-rgb-intensity", "room-rgb-intensity %s,%s,%s in %s to %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 383
    {"room-load-string", "room-load-string ; REPORT THIS!!!", 1, {satInt}, satUnk}, // 384
    {"room-save-string", "room-save-string %s %s;", 2, {satInt, satStr}, satUnk}, // 385
    {"room-scale", "room-scale %s %s at %s to %s at %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 386
    {"room-transform", "room-transform %s to %s from %s for %s (seconds?)", 4, {satInt, satInt, satInt, satInt}, satUnk}, // 387
    {"room-cycle-speed", "room-cycle-speed %s %s", 2, {satInt, satInt}, satUnk}, // 388
    {"room-set-palette-shadow", "room-set-shadow-palette %s,%s,%s in %s to %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 389
    {"room-new-palette", "room-new-palette %s", 1, {satInt}, satUnk}, // 390
    {"room-copy-palette", "room-copy-palette from %s to %s", 2, {satInt, satInt}, satUnk}, // 391
    {"room-save-game", "room-save-game", 0, {}, satUnk}, // 392
    {"room-load-game", "room-load-game", 0, {}, satUnk}, // 393
    {"room-saturation", "room-saturation %s,%s,%s in %s to %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 394
    {"room-unknown-02", "room-unknown-02 %s %s; REPORT THIS!!!", 2, {satInt, satInt}, satUnk}, // 395
    {"string-assign-literal", "string %s = %s", 2, {satInt, satStr}, satUnk}, // 396
    {"string-assign-var", "string %s = %s", 2, {satInt, satInt}, satUnk}, // 397
    {"string-store-value", "string %s[%s] = %s", 3, {satInt, satInt, satInt}, satUnk}, // 398
    {"string-fetch-value", "string %s[%s]", 2, {satInt, satInt}, satNum}, // 399
    {"string-dim", "string %s[%s]", 2, {satInt, satInt}, satUnk}, // 400
    {"system-restart", "system-restart", 0, {}, satUnk}, // 401
    {"system-pause", "system-pause", 0, {}, satUnk}, // 402
    {"system-quit", "system-quit", 0, {}, satUnk}, // 403
    {"cursor-on", "cursor on", 0, {}, satUnk}, // 404
    {"cursor-off", "cursor off", 0, {}, satUnk}, // 405
    {"cursor-soft-on", "cursor soft-on", 0, {}, satUnk}, // 406
    {"cursor-soft-off", "cursor soft-off", 0, {}, satUnk}, // 407
    {"userput-on", "userput on", 0, {}, satUnk}, // 408
    {"userput-off", "userput off", 0, {}, satUnk}, // 409
    {"userput-soft-on", "userput soft-on", 0, {}, satUnk}, // 410
    {"userput-soft-off", "userput soft-off", 0, {}, satUnk}, // 411
    {"cursor-image", "cursor from-object %s in-room %s", 2, {satObj, satRoom}, satUnk}, // 412
    {"cursor-image", "cursor from-object %s image %s", 2, {satObj, satInt}, satUnk}, // 413
    {"cursor-set", "cursor %s", 1, {satInt}, satUnk}, // 414
    {"cursor-hotspot", "cursor hotspot %s %s,%s", 3, {satInt, satInt, satInt}, satUnk}, // 415
    {"cursor-hotspot", "cursor hotspot %s,%s", 2, {satInt, satInt}, satUnk}, // 416
    {"cursor-transparent", "cursor transparent %s", 1, {satInt}, satUnk}, // 417
    {"cursor-put", "put-cursor at %s,%s", 2, {satInt, satInt}, satUnk}, // 418
    {"charset-set", "charset %s", 1, {satChar}, satUnk}, // 419
    {"charset-color", "charset color %s", 1, {satList}, satUnk}, // 420
    {"charset-unknown-14", "userface-unknown-14 %s %s", 2, {satInt, satInt}, satUnk}, // 421
    {"verbs-save", "verbs-save %s to %s in %s", 3, {satInt, satInt, satInt}, satUnk}, // 422
    {"verbs-restore", "verbs-restore %s to %s from %s", 3, {satInt, satInt, satInt}, satUnk}, // 423
    {"verbs-delete", "verbs-delete %s to %s from %s", 3, {satInt, satInt, satInt}, satUnk}, // 424
    {"verb-init", "%s", 1, {satVerb}, satInt}, // 425
    {"verb-image", "from-object %s", 1, {satObj}, satInt}, // 426
    {"verb-image", "from-object %s in-room %s", 2, {satObj, satRoom}, satInt}, // 427
    {"verb-name", "name %s", 1, {satStr}, satInt}, // 428
    {"verb-color", "color %s", 1, {satInt}, satInt}, // 429
    {"verb-hicolor", "hicolor %s", 1, {satInt}, satInt}, // 430
    {"verb-at", "at %s,%s", 2, {satInt, satInt}, satInt}, // 431
    {"verb-on", "on", 0, {}, satInt}, // 432
    {"verb-off", "off", 0, {}, satInt}, // 433
    {"verb-delete", "delete", 0, {}, satInt}, // 434
    {"verb-new", "new", 0, {}, satInt}, // 435
    {"verb-new", "new at %s,%s slot %s unknown %s name %s", 5, {satInt, satInt, satInt, satInt, satStr}, satInt}, // 436
    {"verb-dimcolor", "dimcolor %s", 1, {satInt}, satInt}, // 437
    {"verb-dim", "dim", 0, {}, satInt}, // 438
    {"verb-key", "key %s", 1, {satInt}, satInt}, // 439
    {"verb-center", "center", 0, {}, satInt}, // 440
    {"verb-name-str", "name %s", 1, {satInt}, satInt}, // 441
    {"verb-bkcolor", "bkcolor %s", 1, {satInt}, satInt}, // 442
    {"verb-charset", "charset %s", 1, {satChar}, satInt}, // 443
    {"verb-line-spacing", "line-spacing %s", 1, {satInt}, satInt}, // 444
    {"verb-end", "", 0, {}, satInt}, // 445
    {"wait-for-actor", "wait-for-actor %s", 1, {satAct}, satUnk}, // 446
    {"wait-for-actor", "wait-for-actor %s %s", 2, {satNum, satAct}, satUnk}, // 447
    {"wait-for-message", "wait-for-message", 0, {}, satUnk}, // 448
    {"wait-for-camera", "wait-for-camera", 0, {}, satUnk}, // 449
    {"wait-for-sentence", "wait-for-sentence", 0, {}, satUnk}, // 450
    {"wait-for-animation", "wait-for-animation %s %s", 2, {satNum, satAct}, satUnk}, // 451
    {"wait-for-turn", "wait-for-turn %s %s", 2, {satNum, satAct}, satUnk}, // 452
    {"kludge-unknown-03", "kludge-unknown-03", 0, {}, satUnk}, // 453
    {"grab-cursor", "grab-cursor %s,%s %s,%s", 4, {satInt, satInt, satInt, satInt}, satUnk}, // 454
    {"fade-out", "fade-out %s", 1, {satInt}, satUnk}, // 455
    {"fade-in", "fade-in %s", 1, {satInt}, satUnk}, // 456
    {"start-maniac", "start-maniac", 0, {}, satUnk}, // 457
    {"kludge-unknown-09", "kludge-unknown-09", 0, {}, satUnk}, // 458
    {"nuke-objects", "nuke-objects %s to %s", 2, {satObj, satObj}, satUnk}, // 459
    {"build-palette-special", "build-palette-special %s %s %s,%s,%s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 460
    {"set-palette-special", "set-palette-special %s %s %s,%s,%s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 461
    {"clear-charset-mask", "clear-charset-mask", 0, {}, satUnk}, // 462
    {"kludge-unknown-111", "kludge-unknown-111 %s %s %s", 3, {satAct, satInt, satInt}, satUnk}, // 463
    {"build-palette-special-range", "build-palette-special %s %s %s,%s,%s %s %s", 7, {satInt, satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 464
    {"film-noir", "film-noir", 0, {}, satUnk}, // 465
    {"kludge-unknown-117", "kludge-unknown-117", 0, {}, satUnk}, // 466
    {"blast-shadow-object", "blast-shadow-object %s at %s,%s width %s height %s scale %s,%s state %s", 8, {satObj, satInt, satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 467
    {"blast-super-object", "blast-super-object %s at %s,%s width %s height %s scale %s,%s state %s", 8, {satObj, satInt, satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 468
    {"swap-colors", "swap-colors %s %s", 2, {satInt, satInt}, satUnk}, // 469
    {"imuse-command", "imuse-command %s %s %s %s %s %s %s %s", 8, {satInt, satInt, satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 470
    {"copy-color", "copy-color %s to %s", 2, {satInt, satInt}, satUnk}, // 471
    {"save-audio", "save-audio", 0, {}, satUnk}, // 472
    {"start-video", "start-video %s", 1, {satInt}, satUnk}, // 473
    {"remap-costume", "remap-costume %s %s,%s,%s", 4, {satAct, satInt, satInt, satInt}, satUnk}, // 474
    {"remap-costume-insert", "remap-costume %s %s,%s,%s threshold %s", 5, {satAct, satInt, satInt, satInt, satInt}, satUnk}, // 475
    {"set-video-frame-rate", "video-frame-rate %s", 1, {satInt}, satUnk}, // 476
    {"kludge-unknown-16", "text-unknown-16 %s color %s at %s,%s", 4, {satChar, satInt, satInt, satInt}, satUnk}, // 477
    {"kludge-unknown-17", "text-unknown-17 %s color %s at %s,%s", 4, {satChar, satInt, satInt, satInt}, satUnk}, // 478
    {"kludge-unknown-20", "kludge-unknown-20 %s %s", 2, {satInt, satInt}, satUnk}, // 479
    {"actor-scale", "actor %s kludge-scale %s", 2, {satAct, satInt}, satUnk}, // 480
    {"build-palette-shadow", "build-palette-shadow %s %s,%s,%s %s %s", 6, {satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 481
    {"set-palette-shadow", "set-palette-shadow %s,%s,%s %s %s", 5, {satInt, satInt, satInt, satInt, satInt}, satUnk}, // 482
    {"kludge-unknown-114", "kludge-unknown-114", 0, {}, satUnk}, // 483
    {"kludge-unknown-scripts", "scripts-unknown %s", 1, {satInt}, satUnk}, // 484
    {"f-find-box", "find-box(%s,%s)", 2, {satInt, satInt}, satUnk}, // 485
    {"f-point-in-box", "point-in-box(%s,%s,%s)", 3, {satInt, satInt, satInt}, satUnk}, // 486
    {"f-get-rgb-slot", "get-rgb-slot(%s,%s,%s)", 3, {satInt, satInt, satInt}, satUnk}, // 487
    {"f-get-key-state", "get-key-state(%s)", 1, {satInt}, satUnk}, // 488
    {"lock-object", "lock-object %s", 1, {satObj}, satUnk}, // 489
    {"unlock-object", "unlock-object %s", 1, {satObj}, satUnk}, // 490
    {"set-box-scale-slot", "box %s scale-slot %s", 2, {satInt, satInt}, satUnk}, // 491
    {"set-scale-slot", "scale-slot %s %s,%s %s %s,%s %s", 7, {satInt, satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 492
    {"set-banner-colors", "banner-colors %s %s,%s,%s", 4, {satInt, satInt, satInt, satInt}, satUnk}, // 493
    {"set-actor-chore-limb-frame", "set-actor %s chore %s limb %s frame %s", 4, {satAct, satInt, satInt, satInt}, satUnk}, // 494
    {"clear-text-queue", "clear-text-queue", 0, {}, satUnk}, // 495
    {"save-game-read-name", "save-game %s read-name %s", 2, {satInt, satInt}, satUnk}, // 496
    {"save-game-write", "save-game %s write %s", 2, {satInt, satInt}, satUnk}, // 497
    {"save-game-read", "save-game %s read", 1, {satInt}, satUnk}, // 498
    {"save-game-stamp-screenshot", "save-game %s stamp-screenshot %s %s %s %s %s", 6, {satInt, satInt, satInt, satInt, satInt, satInt}, satUnk}, // 499
    {"set-key-script", "key-script %s %s", 2, {satInt, satScr}, satUnk}, // 500
    {"kill-all-scripts-but-me", "kill-all-scripts-but-me", 0, {}, satUnk}, // 501
    {"stop-all-video", "stop-all-video", 0, {}, satUnk}, // 502
    {"write-registry-value", "write-registry-value %s %s", 2, {satInt, satInt}, satUnk}, // 503
    {"palette-set-intensity", "palette %s intensity %s", 2, {satInt, satInt}, satUnk}, // 504
    {"query-quit", "query-quit", 0, {}, satUnk}, // 505
    {"f-get-box", "get-box(%s)", 1, {satInt}, satUnk}, // 506
    {"f-find-blast-object", "find-blast-object(%s,%s)", 2, {satInt, satInt}, satUnk}, // 507
    {"f-actor-hit", "actor-hit(%s, %s,%s)", 3, {satAct, satInt, satInt}, satUnk}, // 508
    {"f-lipsync-width", "lipsync-width", 0, {}, satUnk}, // 509
    {"f-lipsync-height", "lipsync-height", 0, {}, satUnk}, // 510
    {"f-actor-talk-animation", "talk-animation(%s)", 1, {satAct}, satUnk}, // 511
    {"f-get-master-sfx-vol", "im-get-master-sfx-vol", 0, {}, satUnk}, // 512
    {"f-get-master-voice-vol", "im-get-master-voice-vol", 0, {}, satUnk}, // 513
    {"f-get-master-music-vol", "im-get-master-music-vol", 0, {}, satUnk}, // 514
    {"f-read-registry-value", "read-registry-value(%s)", 1, {satInt}, satUnk}, // 515
    {"f-im-get-music-position", "im-get-music-position", 0, {}, satUnk}, // 516
    {"f-music-lipsync-width", "music-lipsync-width(%s)", 1, {satInt}, satUnk}, // 517
    {"f-music-lipsync-height", "music-lipsync-height(%s)", 1, {satInt}, satUnk}, // 518
    {"f-palette-get-intensity", "palette-intensity", 0, {}, satUnk}, // 519
    {"im-set-volume", "im-set-volume %s %s %s", 2, {satSou, satInt}, satUnk}, // 520
    {"im-fade", "im-fade %s %s %s %s", 4, {satSou, satInt, satInt, satInt}, satUnk}, // 521
    {"im-start-music", "im-start-music %s", 1, {satSou}, satUnk}, // 522
    {"im-start-sequence", "im-start-sequence %s", 1, {satSou}, satUnk}, // 523
    {"im-unknown-4098", "im-unknown-4098 %s", 1, {satSou}, satUnk}, // 524
    {"im-unknown-4099", "im-unknown-4099 %s %s", 2, {satSou, satInt}, satUnk}, // 525
};

} // namespace

// Meant for the types of arguments. The result column of kTokens uses the same enum as a class
// mark, so the name of a result type can mislead: "actor-costume", token 258, has the result
// satInt because it is a sub-operation, not because it yields a value. The returned pointer refers
// to a string literal, which lives as long as the program and must not be freed.
const char *SCUMMTypeName(TSCUMMType type)
{
    // A value above satStack, such as one cast from a number, gets satUnk's name, so the result is
    // a printable string for it too. The bound is tied to satStack: a type appended behind it in
    // the enum would be reported as unknown until this comparison names the new last type.
    return type <= satStack ? kTypeNames[type] : kTypeNames[satUnk];
}

// Gives the row by reference into the constant table, so it stays valid for the whole run and
// callers may keep it. The lookup goes only from number to row. Mnemonics cannot serve as keys in
// the other direction, because variants of a command share them: tokens 92 and 93 are both
// "camera-at", one with a single coordinate and the other with two. A mnemonic can also hold a
// placeholder, as "%s++" does for token 34, so it is not always plain text to print.
const TSCUMMTokenInfo &SCUMMToken(uint16_t token)
{
    // The valid tokens are 0 to kSCUMMTokenCount - 1; a token equal to the count or above it falls
    // back to row 0, "; INVALID OPCODE %s". The caller gets no other sign of the fallback, and
    // that row still expects one argument of type satUnk, so code that formats it must be ready
    // for an argument list that does not fit. Row 0 has to remain the invalid-opcode row for this
    // to work.
    return kTokens[token < kSCUMMTokenCount ? token : 0];
}

// Returns a list of its own rather than a view of the row, so the caller may change it without
// touching the table. The types come in the order of the row's argument column, and the length of
// the list is the row's ArgCount. That is not the same as the number of %s in the format: token
// 52, "if !(%s)", has one placeholder but declares two types, satInt and satNum, and token 73,
// "jump %s", shows its single satNum. Code that pairs arguments with types should count by this
// list and not by the format.
TSCUMMTypes SCUMMTokenArgTypes(uint16_t token)
{
    // Taking the row through SCUMMToken applies the range check here as well: an unknown token
    // yields row 0 and therefore a list with the single type satUnk, not an empty one. An empty
    // list thus means a known command without arguments, such as "break-here", token 90.
    const TSCUMMTokenInfo &info = SCUMMToken(token);
    // ArgCount marks the end of the range because the row's type array can have more slots than
    // the command uses, and the unused ones hold no declared type. Token 36, "%s = %s", has
    // ArgCount 2 and gives satVar, satInt; token 83, "actor", has ArgCount 0, so both pointers are
    // equal and the list is empty. A new row's count must therefore match the types written in its
    // braces: too small a count drops the last types, too large a one adds slots that were never
    // filled in. The longest rows, such as token 470, use eight.
    return TSCUMMTypes(info.ArgTypes, info.ArgTypes + info.ArgCount);
}
