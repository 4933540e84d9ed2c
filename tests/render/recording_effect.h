// An ID3DXEffect that records the parameters and techniques set on it, so the blur's pass
// sequence can be checked before the real blur effect is available. Everything else fails.
#pragma once

#include <d3dx9effect.h>

#include <map>
#include <string>
#include <vector>

namespace zv::test {

// Stands in for a real effect by storing what is set on it, so a test can run drawing code and
// then look at the stored values. SetFloat, SetTexture and SetMatrix keep the last value for each
// name, while SetTechnique appends to a list that keeps order and repeats. These four and the
// reference counting work; the other methods return an error, null or FALSE. With the flag off,
// the setters still succeed but leave the stored values as they are.
class RecordingEffect : public ID3DXEffect {
 public:
  // D3DXHANDLE is a const char pointer, and here it is read as text to make the key. Callers must
  // therefore pass parameter names: the lookup methods below return null, and a null handle must
  // not reach a std::string.
  std::map<std::string, float> floats;
  // Plain pointers without a reference of their own. The test has to keep a texture alive for as
  // long as it looks at it through this map.
  std::map<std::string, IDirect3DBaseTexture9*> textures;
  std::vector<std::string> techniques;
  std::map<std::string, D3DXMATRIX> matrices;
  // Starts at 1 for the owner, as a newly created COM object does. A test can compare it
  // afterwards to see whether references were left over.
  ULONG refs = 1;
  bool record = true;  // off: accept calls without storing (no allocation)

  // IUnknown
  STDMETHOD(QueryInterface)(REFIID, void** out) override {
    *out = nullptr;
    // COM expects a failed query to clear the out pointer as well as return the error.
    return E_NOINTERFACE;
  }
  // Reaching 0 deletes nothing, so the recorded values can still be read after the last reference
  // is released.
  STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
  STDMETHOD_(ULONG, Release)() override { return --refs; }  // lives on the test's stack

  // What the blur uses.
  STDMETHOD(SetFloat)(D3DXHANDLE p, FLOAT f) override {
    if (record) floats[p] = f;
    return D3D_OK;
  }
  STDMETHOD(SetTexture)(D3DXHANDLE p, IDirect3DBaseTexture9* t) override {
    if (record) textures[p] = t;
    return D3D_OK;
  }
  STDMETHOD(SetTechnique)(D3DXHANDLE t) override {
    if (record) techniques.emplace_back(t);
    return D3D_OK;
  }

// Variadic because a parameter list contains commas, which would otherwise split it into several
// macro arguments.
#define ZV_FAIL(name, ...) \
  STDMETHOD(name)(__VA_ARGS__) override { return E_NOTIMPL; }
// Methods that return a handle have no error code to give, so null is their way to fail.
#define ZV_NULL(name, ...) \
  STDMETHOD_(D3DXHANDLE, name)(__VA_ARGS__) override { return nullptr; }
  // ID3DXEffect is abstract, so each of its methods needs a body before an object can be made,
  // even those nobody calls. The override in the macros turns a signature that does not match the
  // SDK header into a compile error, and the version checks further down add methods that only
  // newer headers declare.
  ZV_FAIL(GetDesc, D3DXEFFECT_DESC*)
  ZV_FAIL(GetParameterDesc, D3DXHANDLE, D3DXPARAMETER_DESC*)
  ZV_FAIL(GetTechniqueDesc, D3DXHANDLE, D3DXTECHNIQUE_DESC*)
  ZV_FAIL(GetPassDesc, D3DXHANDLE, D3DXPASS_DESC*)
  ZV_FAIL(GetFunctionDesc, D3DXHANDLE, D3DXFUNCTION_DESC*)
  ZV_NULL(GetParameter, D3DXHANDLE, UINT)
  ZV_NULL(GetParameterByName, D3DXHANDLE, const char*)
  ZV_NULL(GetParameterBySemantic, D3DXHANDLE, const char*)
  ZV_NULL(GetParameterElement, D3DXHANDLE, UINT)
  ZV_NULL(GetTechnique, UINT)
  ZV_NULL(GetTechniqueByName, const char*)
  ZV_NULL(GetPass, D3DXHANDLE, UINT)
  ZV_NULL(GetPassByName, D3DXHANDLE, const char*)
  ZV_NULL(GetFunction, UINT)
  ZV_NULL(GetFunctionByName, const char*)
  ZV_NULL(GetAnnotation, D3DXHANDLE, UINT)
  ZV_NULL(GetAnnotationByName, D3DXHANDLE, const char*)
  ZV_FAIL(SetValue, D3DXHANDLE, const void*, UINT)
  ZV_FAIL(GetValue, D3DXHANDLE, void*, UINT)
  ZV_FAIL(SetBool, D3DXHANDLE, WINBOOL)
  ZV_FAIL(GetBool, D3DXHANDLE, WINBOOL*)
  ZV_FAIL(SetBoolArray, D3DXHANDLE, const WINBOOL*, UINT)
  ZV_FAIL(GetBoolArray, D3DXHANDLE, WINBOOL*, UINT)
  ZV_FAIL(SetInt, D3DXHANDLE, INT)
  ZV_FAIL(GetInt, D3DXHANDLE, INT*)
  ZV_FAIL(SetIntArray, D3DXHANDLE, const INT*, UINT)
  ZV_FAIL(GetIntArray, D3DXHANDLE, INT*, UINT)
  ZV_FAIL(GetFloat, D3DXHANDLE, FLOAT*)
  ZV_FAIL(SetFloatArray, D3DXHANDLE, const FLOAT*, UINT)
  ZV_FAIL(GetFloatArray, D3DXHANDLE, FLOAT*, UINT)
  ZV_FAIL(SetVector, D3DXHANDLE, const D3DXVECTOR4*)
  ZV_FAIL(GetVector, D3DXHANDLE, D3DXVECTOR4*)
  ZV_FAIL(SetVectorArray, D3DXHANDLE, const D3DXVECTOR4*, UINT)
  ZV_FAIL(GetVectorArray, D3DXHANDLE, D3DXVECTOR4*, UINT)
  STDMETHOD(SetMatrix)(D3DXHANDLE p, const D3DXMATRIX* m) override {
    // The matrix is copied, so the caller may reuse its own for the next pass. The pointer is
    // followed only while recording, and then it must not be null.
    if (record) matrices[p] = *m;
    return D3D_OK;
  }
  ZV_FAIL(GetMatrix, D3DXHANDLE, D3DXMATRIX*)
  ZV_FAIL(SetMatrixArray, D3DXHANDLE, const D3DXMATRIX*, UINT)
  ZV_FAIL(GetMatrixArray, D3DXHANDLE, D3DXMATRIX*, UINT)
  ZV_FAIL(SetMatrixPointerArray, D3DXHANDLE, const D3DXMATRIX**, UINT)
  ZV_FAIL(GetMatrixPointerArray, D3DXHANDLE, D3DXMATRIX**, UINT)
  ZV_FAIL(SetMatrixTranspose, D3DXHANDLE, const D3DXMATRIX*)
  ZV_FAIL(GetMatrixTranspose, D3DXHANDLE, D3DXMATRIX*)
  ZV_FAIL(SetMatrixTransposeArray, D3DXHANDLE, const D3DXMATRIX*, UINT)
  ZV_FAIL(GetMatrixTransposeArray, D3DXHANDLE, D3DXMATRIX*, UINT)
  ZV_FAIL(SetMatrixTransposePointerArray, D3DXHANDLE, const D3DXMATRIX**, UINT)
  ZV_FAIL(GetMatrixTransposePointerArray, D3DXHANDLE, D3DXMATRIX**, UINT)
  ZV_FAIL(SetString, D3DXHANDLE, const char*)
  ZV_FAIL(GetString, D3DXHANDLE, const char**)
  ZV_FAIL(GetTexture, D3DXHANDLE, IDirect3DBaseTexture9**)
  ZV_FAIL(GetPixelShader, D3DXHANDLE, IDirect3DPixelShader9**)
  ZV_FAIL(GetVertexShader, D3DXHANDLE, IDirect3DVertexShader9**)
  ZV_FAIL(SetArrayRange, D3DXHANDLE, UINT, UINT)
  ZV_FAIL(GetPool, ID3DXEffectPool**)
  ZV_NULL(GetCurrentTechnique)
  ZV_FAIL(ValidateTechnique, D3DXHANDLE)
  ZV_FAIL(FindNextValidTechnique, D3DXHANDLE, D3DXHANDLE*)
  STDMETHOD_(WINBOOL, IsParameterUsed)(D3DXHANDLE, D3DXHANDLE) override { return FALSE; }
  // Fails without writing the pass count, so a caller must check the result before it loops over
  // the passes. The getters above likewise leave their out parameters untouched.
  ZV_FAIL(Begin, UINT*, DWORD)
  ZV_FAIL(BeginPass, UINT)
  ZV_FAIL(CommitChanges)
  ZV_FAIL(EndPass)
  ZV_FAIL(End)
  ZV_FAIL(GetDevice, IDirect3DDevice9**)
  ZV_FAIL(OnLostDevice)
  ZV_FAIL(OnResetDevice)
  ZV_FAIL(SetStateManager, ID3DXEffectStateManager*)
  ZV_FAIL(GetStateManager, ID3DXEffectStateManager**)
  ZV_FAIL(BeginParameterBlock)
  ZV_NULL(EndParameterBlock)
  ZV_FAIL(ApplyParameterBlock, D3DXHANDLE)
#if D3DX_SDK_VERSION >= 26
  ZV_FAIL(DeleteParameterBlock, D3DXHANDLE)
#endif
  ZV_FAIL(CloneEffect, IDirect3DDevice9*, ID3DXEffect**)
#if D3DX_SDK_VERSION >= 27
  ZV_FAIL(SetRawValue, D3DXHANDLE, const void*, UINT, UINT)
#endif
#undef ZV_FAIL
#undef ZV_NULL
};

}  // namespace zv::test
