// Bounded checks of the token streams a compiled effect carries: shaders (vs/ps 1.x to 3.0)
// and the expressions ("preshaders") that compute state values. D3DX walks these streams
// for their comments (the constant table CTAB, the preshader PRES with its CLIT and FXLC
// sections) trusting every length and offset; these checks walk them the same ways within
// the buffer and refuse what would send that walk outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv::fxfile {

enum class ShaderKind { Vertex, Pixel };

// A shader's bytecode: its version token names the kind, its token stream ends with the
// end token inside the buffer (walked token by token as D3DX looks for comments, and by
// instruction lengths from shader model 2 on), and its comments hold well-formed constant
// tables and preshaders. Empty bytecode is a null shader and passes. False with a reason
// otherwise.
bool CheckShaderBytecode(const uint8_t* bytes, size_t size, ShaderKind kind, std::string* reason);

// An expression that computes a state value: a version token, then comments (CLIT, FXLC,
// CTAB) that are well formed, and an end token or a constant table where D3DX's walk for
// one stops.
bool CheckExpressionBytecode(const uint8_t* bytes, size_t size, std::string* reason);

}  // namespace zv::fxfile
