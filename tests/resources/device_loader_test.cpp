// The loader's textures and meshes from embedded bytes, files and resource modules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/doc_res_loader.h"
#include "resources/file_bytes.h"
#include "resources/module_cache.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Checks how textures, meshes and raw bytes are found, and in which order the sources are tried.
// Tests that create Direct3D objects use this fixture for its device, while those for the module
// cache and plain files need none. A FileRecordRef carries a path, borrowed bytes with their size,
// a resource id and a module name, and each test fills in only the sources it wants tried. Loaded
// modules are shared between tests, so a handle may come from an earlier one, and the scratch
// folder is shared too.
class LoaderTest : public EngineDeviceTest {};

// A cube of side 2 centred on (1, 2, 3), as a text X file (coordinates need a decimal
// point for the text parser to take them as floats).
std::string CubeX() {
  // The corner number is its position in binary: 4 adds 2 to x, 2 adds 2 to y and 1 adds 2 to z,
  // so corner 5 is (2, 1, 4). The twelve triangles are two for each side. The text holds no
  // normals, so the loader has to work them out.
  return "xof 0303txt 0032\n"
         "Mesh {\n 8;\n"
         " 0.0;1.0;2.0;, 0.0;1.0;4.0;, 0.0;3.0;2.0;, 0.0;3.0;4.0;,\n"
         " 2.0;1.0;2.0;, 2.0;1.0;4.0;, 2.0;3.0;2.0;, 2.0;3.0;4.0;;\n"
         " 12;\n"
         " 3;1,3,2;, 3;1,2,0;, 3;4,6,7;, 3;4,7,5;, 3;4,5,1;, 3;4,1,0;,\n"
         " 3;2,3,7;, 3;2,7,6;, 3;2,6,4;, 3;2,4,0;, 3;1,5,7;, 3;1,7,3;;\n"
         "}\n";
}

// A folder of its own under the temporary folder, for files the tests place.
std::wstring ScratchFolder() {
  // The lambda runs once, on the first call, so the folder is created one time and later calls
  // return the same path. The process id keeps runs at the same time out of each other's files.
  static const std::wstring folder = [] {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring f = std::wstring(temp) + L"zv-loader-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(f.c_str(), nullptr);
    return f;
  }();
  return folder;
}

bool WriteFile(const std::wstring& path, const void* bytes, size_t size) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return false;
  const bool ok = fwrite(bytes, 1, size, f) == size;
  // fclose comes first so that the file is closed even after a short write; the other way round,
  // && would skip it. Its result counts because buffered bytes may reach the disk only now.
  return fclose(f) == 0 && ok;
}

TEST(ModuleCache, FullPathAndBareNameShareOneHandle) {
  const std::wstring full = ProgramFolder() + L"zv_test_res.dll";
  HMODULE byPath = LoadResourceModule(full);
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(LoadResourceModule(L"zv_test_res.dll"), byPath);
  EXPECT_EQ(LoadResourceModule(L"ZV_TEST_RES.DLL"), byPath) << "file names ignore case";
  EXPECT_TRUE(FindModuleResource(byPath, 5, L"KLR"));
  EXPECT_FALSE(FindModuleResource(byPath, 6, L"KLR"));
  // Resource ids are 16 bits wide. Cut to that size 70000 would become 4464, so it has to be
  // refused, not shortened.
  EXPECT_FALSE(FindModuleResource(byPath, 70000, L"KLR"));
}

TEST(ModuleCache, MissingModuleIsNullAndCached) {
  EXPECT_EQ(LoadResourceModule(L"no_such_module_here.dll"), nullptr);
  EXPECT_EQ(LoadResourceModule(L"C:\\elsewhere\\no_such_module_here.dll"), nullptr);
}

TEST(ModuleCache, ADocumentsModuleNeverStandsForTheProgramsOwn) {
  const std::wstring own = ProgramFolder() + L"zv_test_res.dll";
  HMODULE beside = LoadResourceModule(L"zv_test_res.dll");
  ASSERT_NE(beside, nullptr);
  // Forms that are never looked up, whatever they name: a network share, the device
  // namespaces, a path relative to whatever folder, a device.
  for (const std::wstring& refused : {std::wstring(L"\\\\host\\share\\zv_test_res.dll"), L"\\\\?\\" + own,
                                      L"\\\\.\\" + own, std::wstring(L"engine\\zv_test_res.dll"), std::wstring(L"NUL")})
    EXPECT_EQ(LoadResourceModule(refused), nullptr) << std::string(refused.begin(), refused.end());
  // The same file name in another folder is another module, and one that is not there
  // does not hide the program's own either.
  const std::wstring copy = ScratchFolder() + L"zv_test_res.dll";
  // The copy has the same bytes and the same file name, so only the folder can tell the two
  // modules apart.
  ASSERT_TRUE(CopyFileW(own.c_str(), copy.c_str(), FALSE));
  HMODULE elsewhere = LoadResourceModule(copy);
  EXPECT_NE(elsewhere, nullptr);
  EXPECT_NE(elsewhere, beside);
  EXPECT_EQ(LoadResourceModule(L"C:\\nowhere\\zv_test_res.dll"), nullptr);
  // Asked again after the copy was loaded and a lookup failed, to show that neither has replaced
  // the handle kept for the program's own module.
  EXPECT_EQ(LoadResourceModule(L"zv_test_res.dll"), beside);
  EXPECT_EQ(LoadResourceModule(own), beside);
}

TEST_F(LoaderTest, FilesTheDocumentNamesAreReadOnlyFromLocalPaths) {
  const std::vector<uint8_t> bmp = FourColourBmp(8, 4);
  const std::string x = CubeX();
  const std::wstring picture = ScratchFolder() + L"door.bmp", mesh = ScratchFolder() + L"door.x";
  ASSERT_TRUE(WriteFile(picture, bmp.data(), bmp.size()));
  ASSERT_TRUE(WriteFile(mesh, x.data(), x.size()));
  // A file of the current folder, named without a folder.
  ASSERT_TRUE(WriteFile(L"zv-door-here.bmp", bmp.data(), bmp.size()));
  DocResLoader loader;
  // The plain paths are read first. This proves that the files are good, so the refusals below can
  // only come from the way the path is written.
  EXPECT_TRUE(loader.TextureFromFile(picture).decoded());
  EXPECT_FALSE(MeshFromFile(mesh, 32).empty());
  EXPECT_NE(ReadWholeFile(mesh), nullptr);
  for (const wchar_t* prefix : {L"\\\\?\\", L"\\\\.\\"}) {
    EXPECT_FALSE(loader.TextureFromFile(prefix + picture).decoded());
    EXPECT_TRUE(MeshFromFile(prefix + mesh, 32).empty());
    EXPECT_EQ(ReadWholeFile(prefix + mesh), nullptr);
  }
  EXPECT_FALSE(loader.TextureFromFile(L"zv-door-here.bmp").decoded()) << "relative to whatever folder";
  EXPECT_EQ(ReadWholeFile(L"zv-door-here.bmp"), nullptr);
  EXPECT_FALSE(loader.TextureFromFile(L"\\\\host\\share\\door.bmp").decoded());
  // This one lies in the current folder, not in the scratch folder, and would be left among the
  // program's files.
  DeleteFileW(L"zv-door-here.bmp");
}

TEST_F(LoaderTest, ModuleTextureFromKlrResourceIsCachedByHandle) {
  DocResLoader loader;
  FileRecordRef record;
  record.module = ProgramFolder() + L"zv_test_res.dll";
  record.id = 5;
  const TextureRecord a = loader.GetTexture(record);
  ASSERT_TRUE(a.decoded());
  EXPECT_EQ(a.width, 64u);
  EXPECT_EQ(a.height, 32u);
  // Aspect is height over width: 32 / 64.
  EXPECT_FLOAT_EQ(a.aspect, 0.5f);
  record.module = L"zv_test_res.dll";
  // The record now names the module without its folder. Both spellings lead to one handle, so the
  // texture object is the same and nothing is decoded twice.
  EXPECT_EQ(loader.GetTexture(record).texture, a.texture) << "same handle, same cache entry";
  const auto [found, module] = loader.ModuleForName(L"zv_test_res.dll");
  EXPECT_TRUE(found);
  EXPECT_NE(module, nullptr);
}

TEST_F(LoaderTest, ModuleWithoutTheResourceFallsBackToEmbeddedBytes) {
  DocResLoader loader;
  const std::vector<uint8_t> bmp = FourColourBmp(16, 8);
  // The module exists but has no resource 99, so the search goes on to the bytes. The width tells
  // the sources apart: 16 for this bitmap, 64 for the module's picture.
  FileRecordRef record{L"", bmp.data(), bmp.size(), 99, L"zv_test_res.dll"};
  const TextureRecord r = loader.GetTexture(record);
  ASSERT_TRUE(r.decoded());
  EXPECT_EQ(r.width, 16u);
}

TEST_F(LoaderTest, MissingModuleUsesBytesAndFailureIsNotADecodedTexture) {
  DocResLoader loader;
  const std::vector<uint8_t> bmp = FourColourBmp(16, 8);
  FileRecordRef withBytes{L"", bmp.data(), bmp.size(), 3, L"no_such_module_here.dll"};
  const TextureRecord fromBytes = loader.GetTexture(withBytes);
  ASSERT_TRUE(fromBytes.decoded());
  EXPECT_EQ(fromBytes.width, 16u);

  // Neither the module nor any bytes can be had, so the record must come back empty, with its size
  // at 0.
  FileRecordRef nothing{L"", nullptr, 0, 4, L"no_such_module_here.dll"};
  const TextureRecord none = loader.GetTexture(nothing);
  EXPECT_FALSE(none.decoded());
  EXPECT_EQ(none.width, 0u) << "no 800 x 600 size for a texture that does not exist";
  EXPECT_EQ(none.height, 0u);
  EXPECT_FALSE(loader.ModuleForName(L"no_such_module_here.dll").first);
}

TEST_F(LoaderTest, EmbeddedBytesWinOverTheFileAndJunkDecodesToNothing) {
  DocResLoader loader;
  const std::vector<uint8_t> bmp = FourColourBmp(32, 16);
  // The path leads nowhere, so a width of 32 can only come from the bytes. The record borrows
  // them, and the vector has to outlive each call that uses it.
  FileRecordRef record{L"C:\\does\\not\\exist.bmp", bmp.data(), bmp.size(), 0, L""};
  EXPECT_EQ(loader.GetTexture(record).width, 32u);
  // Starts with BM, the mark of a bitmap file, so the data looks right at first and fails only
  // when the rest is decoded.
  const uint8_t junk[] = {0x42, 0x4D, 0, 0, 7, 7};
  record.bytes = junk;
  record.size = sizeof(junk);
  EXPECT_FALSE(loader.GetTexture(record).decoded());
  record.bytes = nullptr;
  record.size = 0;
  EXPECT_FALSE(loader.GetTexture(record).decoded()) << "missing file";
  EXPECT_FALSE(DocResLoader::TextureFromMemory(nullptr, 10).decoded());
}

TEST_F(LoaderTest, ProgramResourcesAsModuleAndBuiltinTexture) {
  DocResLoader loader;
  // With no module name, no path and no bytes, only the id is left, and it is looked up in the
  // running program.
  FileRecordRef own{L"", nullptr, 0, 2, L""};  // empty module: the program itself
  EXPECT_EQ(loader.GetTexture(own).width, 64u);
  ComPtr<IDirect3DTexture9> builtin = loader.GetBuiltinTexture(2);
  ASSERT_NE(builtin, nullptr);
  EXPECT_GT(builtin->GetLevelCount(), 1u) << "full mip chain";
  EXPECT_EQ(loader.GetBuiltinTexture(2), builtin);
  EXPECT_EQ(loader.GetBuiltinTexture(12345), nullptr);
}

TEST(FileBytes, WholeFileOrNothing) {
  const std::wstring path = ProgramFolder() + L"zv_test_res.dll";
  const SharedBytes bytes = ReadWholeFile(path);
  ASSERT_NE(bytes, nullptr);
  ASSERT_GT(bytes->size(), 2u);
  // Windows modules begin with the letters MZ, so the content is checked along with the size.
  EXPECT_EQ((*bytes)[0], 'M');
  EXPECT_EQ((*bytes)[1], 'Z');
  EXPECT_EQ(ReadWholeFile(L"C:\\does\\not\\exist.bin"), nullptr);
  EXPECT_EQ(ReadWholeFile(L""), nullptr);
  EXPECT_EQ(AllocateBytes(16)->size(), 16u);
  // No allocation of this size can succeed. The answer must be null, not an exception, because the
  // size may come from a file.
  EXPECT_EQ(AllocateBytes(SIZE_MAX / 2), nullptr);
}

// A file of `size` bytes that holds no data (a sparse file where the disk allows it).
bool MakeEmptyFileOfSize(const std::wstring& path, long long size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  // Moving the pointer past the end and then setting the end there makes the file grow without
  // writing any data, so even the huge one is made quickly.
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // The file was opened without sharing, so ReadWholeFile could not open it while this handle
  // exists.
  CloseHandle(file);
  return made;
}

TEST(FileBytes, AFileLargerThanTheLimitIsNotRead) {
  const std::wstring small = ScratchFolder() + L"limit.bin", huge = ScratchFolder() + L"huge.bin";
  ASSERT_TRUE(MakeEmptyFileOfSize(small, 1000));
  ASSERT_NE(ReadWholeFile(small, 1000), nullptr) << "at the limit";
  EXPECT_EQ(ReadWholeFile(small, 1000)->size(), 1000u);
  EXPECT_EQ(ReadWholeFile(small, 999), nullptr) << "one byte over";
  // One byte more than the default limit, which applies when no second argument is given.
  ASSERT_TRUE(MakeEmptyFileOfSize(huge, (long long)(kWholeFileLimit) + 1));
  EXPECT_EQ(ReadWholeFile(huge), nullptr) << "a document may name any local file";
  DeleteFileW(small.c_str());
  DeleteFileW(huge.c_str());
}

TEST_F(LoaderTest, CurrentLoaderIsClearedWhenItDies) {
  {
    // The inner block destroys the loader before the last check. Without that clean-up the global
    // pointer would refer to a dead object.
    DocResLoader loader;
    SetCurrentLoader(&loader);
    EXPECT_EQ(CurrentLoader(), &loader);
  }
  EXPECT_EQ(CurrentLoader(), nullptr);
}

TEST_F(LoaderTest, XMeshFromMemoryHasNormalsAndBoundingSphere) {
  const std::string x = CubeX();
  const MeshRecord mesh = MeshFromMemory(x.data(), x.size(), kMeshStride);
  ASSERT_FALSE(mesh.empty()) << "OptimizeInplace without vertex-cache support must not fail";
  EXPECT_EQ(mesh.vertexCount, 8u);
  EXPECT_EQ(mesh.faceCount, 12u);
  EXPECT_NEAR(mesh.centre.x, 1, 1e-5f);
  EXPECT_NEAR(mesh.centre.y, 2, 1e-5f);
  EXPECT_NEAR(mesh.centre.z, 3, 1e-5f);
  // The sphere reaches the corners: each is 1 away from the centre along all three axes, so the
  // radius is the root of 1 + 1 + 1.
  EXPECT_NEAR(mesh.radius, std::sqrt(3.0f), 1e-4f);
  D3DINDEXBUFFER_DESC ib{};
  mesh.indexBuffer->GetDesc(&ib);
  EXPECT_EQ(ib.Format, D3DFMT_INDEX16);
  // Twelve faces of three indices, two bytes each: 72 bytes.
  EXPECT_EQ(ib.Size, 12u * 3 * 2);
  EXPECT_EQ(ib.Pool, D3DPOOL_MANAGED);

  // Every corner's normal points along its diagonal, all the same way.
  void* data = nullptr;
  ASSERT_EQ(mesh.vertexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
  const auto* v = static_cast<const float*>(data);
  int outward = 0;
  for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
    // A vertex is 8 floats, or 32 bytes, with the position in the first three and the normal in
    // the next three. The step of 8 is right only while kMeshStride is 32.
    const float* p = v + i * 8;
    const Vec3 n{p[3], p[4], p[5]};
    const Vec3 d = Normalize(Vec3{p[0] - 1, p[1] - 2, p[2] - 3});
    EXPECT_NEAR(Length(n), 1, 1e-4f);
    // The absolute value accepts a normal that points inwards as well. The count of outward ones
    // then has to be 0 or 8, since a mixture would light the corners of one cube differently.
    EXPECT_NEAR(std::fabs(Dot(n, d)), 1, 1e-4f);
    outward += Dot(n, d) > 0;
  }
  mesh.vertexBuffer->Unlock();
  EXPECT_TRUE(outward == 0 || outward == 8);

  // 24 bytes hold just the position and the normal. The buffer must be laid out for the stride
  // asked for: 24 * 8 = 192 bytes.
  const MeshRecord narrow = MeshFromMemory(x.data(), x.size(), 24);
  D3DVERTEXBUFFER_DESC vb{};
  ASSERT_FALSE(narrow.empty());
  narrow.vertexBuffer->GetDesc(&vb);
  EXPECT_EQ(vb.Size, 24u * 8);
}

TEST_F(LoaderTest, BrokenMeshesGiveEmptyRecords) {
  // The header is valid but the text breaks off inside the vertex list, so the parser gets past
  // the start before it fails.
  const std::string junk = "xof 0303txt 0032\nMesh { 8; 0;1;";
  EXPECT_TRUE(MeshFromMemory(junk.data(), junk.size(), 32).empty());
  EXPECT_TRUE(MeshFromMemory("not an x file", 13, 32).empty());
  EXPECT_TRUE(MeshFromMemory(nullptr, 0, 32).empty());
  EXPECT_TRUE(MeshFromFile(L"C:\\does\\not\\exist.x", 32).empty());
  EXPECT_TRUE(MeshFromModule(LoadResourceModule(L"zv_test_res.dll"), 12, 32).empty());
}

TEST_F(LoaderTest, MeshesFromModuleAreCachedById) {
  ASSERT_NE(LoadResourceModule(ProgramFolder() + L"zv_test_res.dll"), nullptr);
  DocResLoader loader;
  FileRecordRef record{L"", nullptr, 0, 68, L"zv_test_res.dll"};
  const MeshRecord first = loader.GetMesh(record, 32);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.faceCount, 12u);
  // An equal vertex buffer pointer shows that the second call returned the stored mesh and did not
  // build it again.
  EXPECT_EQ(loader.GetMesh(record, 32).vertexBuffer, first.vertexBuffer);
  const std::string x = CubeX();
  // The module is missing, so the mesh comes from the embedded text. The record only points into
  // x, which has to live until GetMesh returns.
  FileRecordRef embedded{L"cube.x", reinterpret_cast<const uint8_t*>(x.data()), x.size(), 7,
                         L"no_such_module_here.dll"};
  EXPECT_EQ(loader.GetMesh(embedded, 32).vertexCount, 8u);
}

}  // namespace
}  // namespace zv::test
