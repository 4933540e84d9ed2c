/*
 * Keeps a document's files and the device objects made from them, in maps keyed by link or GUID.
 * The file table holds the raw records; the getters return an object already made, or make it from
 * those records or from a module and store it. ReadBody fills the maps from a stored record, and
 * before Write the owners call KeepImage and KeepFile to copy what they use into the maps that are
 * saved. Around a device reset, InvalidateDeviceObjects must run first and RestoreDeviceObjects
 * afterwards. Living managers are listed by age, so that the current loader can pass to the newest
 * one left.
 */
#include "resources/doc_res_manager.h"

#include <d3dx9.h>

#include <algorithm>

#include "document/resource_buffer.h"
#include "render/effect_release.h"
#include "render/engine_context.h"
#include "resources/core/effect_file.h"
#include "resources/document_adapters.h"
#include "resources/file_bytes.h"
#include "resources/module_cache.h"
#include "runtime/show_core/doc_res_record.h"

namespace zv {

namespace {

constexpr int32_t kModuleResourceLimit = 0xFFFF;
// Type number 10 is RT_RCDATA, given as an integer resource type rather than a string.
const wchar_t* const kRcData = MAKEINTRESOURCEW(10);

// The managers alive, oldest first: the current loader is the newest one's.
std::vector<KL_DocResManager*>& LiveManagers() {
  // The list is allocated once and never deleted, so a manager destroyed during program exit can
  // still take itself out of it.
  static auto* managers = new std::vector<KL_DocResManager*>;
  return *managers;
}

// A key is stored as its name and a 64-bit stamp; ReadBody turns the pair back into a key with
// LinkKey::FromStamp.
void WriteKey(WriteContext& ctx, const LinkKey& key) {
  ctx.archive->WriteWString(key.name);
  ctx.archive->WriteInt64(StampOf(key));
}

// A record that names a module resource: id, module, no bytes.
FileData ModuleRecord(const LinkKey& key) { return FileData(key.id, key.name); }

// The resource bytes of a record's module (loaded as a data file only, never run):
// "KLR" first, then RCDATA. True when bytes were loaded.
bool LoadBytesFromModule(FileData& record) {
  if (record.Module().empty()) return false;
  HMODULE module = LoadResourceModule(WideOf(record.Module()));
  if (!module) return false;
  ResourceBytes bytes = FindModuleResource(module, record.ResourceId(), L"KLR");
  if (!bytes) bytes = FindModuleResource(module, record.ResourceId(), kRcData);
  // SetBytes takes a signed 32-bit length, so anything above 0x7FFFFFFF is refused before the cast
  // could turn it negative.
  if (!bytes || bytes.size > 0x7FFFFFFF) return false;
  record.SetBytes(bytes.data, int32_t(bytes.size));
  return true;
}

// Keeps the low 16 bits, the range of integer resource numbers: an id of 0x12345 looks up resource
// 0x2345.
int ModuleResourceId(const LinkKey& key) { return key.id & kModuleResourceLimit; }

}  // namespace

// ---- engine-side images ----

AnimatedTextureState& MRV_DocResManagerTmp::GetTextures(const KL_FileLink3& link) {
  const LinkKey key = KeyOf(link);
  // The lookup creates an empty state when the key is new. Map entries do not move, so the
  // returned reference stays good while other links are added.
  AnimatedTextureState& state = engineTextureSets_[key];
  if (!state.textures.empty()) return state;
  std::vector<FrameRecord>& frames = engineFrames_[key];
  // Frames from the document win; outside data is loaded only when there are none. If that adds
  // nothing, the list stays empty and the next call tries again.
  if (frames.empty()) LoadFileData(link, &frames);
  BuildTextures(state, frames, link.GetExtension() == u".gif");
  return state;
}

void KL_DocResManager::LoadFileData(const KL_FileLink3& link, std::vector<FrameRecord>* frames) {
  const std::u16string ext = link.GetExtension();
  if (ext == u".gif") return;
  std::shared_ptr<std::vector<uint8_t>> bytes;
  if (ext == u".dll") {
    const LinkKey key = KeyOf(link);
    const ResourceBytes found =
        FindModuleResource(LoadResourceModule(WideOf(key.name)), ModuleResourceId(key), L"KLR");
    if (!found || found.size > 0x7FFFFFFF) return;
    // Copies the resource, so the frame owns its bytes independently of the module.
    bytes = std::make_shared<std::vector<uint8_t>>(found.data, found.data + found.size);
  } else {
    bytes = ReadWholeFile(WideOf(link.GetPath()));
    if (!bytes || bytes->size() > 0x7FFFFFFF) return;
  }
  FrameRecord frame;
  // The size has to be read before the next line moves the pointer away and leaves bytes null.
  frame.size = int32_t(bytes->size());
  frame.bytes = std::move(bytes);
  frame.name = link.GetFileName();
  frames->push_back(std::move(frame));
}

// ---- life ----

KL_DocResManager::KL_DocResManager() : loader_(std::make_unique<DocResLoader>()) {
  LiveManagers().push_back(this);
  SetCurrentLoader(loader_.get());
}

KL_DocResManager::~KL_DocResManager() {
  // Has to come first, while the effects and render targets are still in their maps and can be
  // told to let go of the device.
  InvalidateDeviceObjects();
  auto& live = LiveManagers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // This manager is already off the list, so back() is the newest of the others. With A made
  // before B, destroying B hands the slot to A's loader, while destroying A leaves B's in place.
  if (CurrentLoader() == loader_.get()) SetCurrentLoader(live.empty() ? nullptr : &live.back()->loader());
  loader_.reset();
  renderTargets_.clear();
  guidTextures_.clear();
  fileTable_.clear();
  effects_.clear();
  failedEffects_.clear();
  meshes_.clear();
  textureSets_.clear();
  guidFiles_.clear();
  storedFileRecords_.clear();
  frameDelays_.clear();
  imageRecords_.clear();
  engineTextureSets_.clear();
  engineFrames_.clear();
  if (Engine().resourceManager == this) Engine().resourceManager = nullptr;
  // The registry base detaches the losable objects still registered and stops being the
  // current registry.
}

void KL_DocResManager::MakeCurrent() { MakeResourceManagerCurrent(this, this); }

// ---- the stored record ----

std::unique_ptr<KL_DocResManager> KL_DocResManager::ReadTagged(ReadContext& ctx) {
  const int32_t version = ReadLevelVersion(ctx);
  if (ctx.Failed()) return nullptr;
  auto manager = std::make_unique<KL_DocResManager>();
  // On failure the half-made manager is destroyed on return, and its destructor gives the current
  // loader slot back to the newest manager left.
  if (!manager->ReadBody(ctx, version)) return nullptr;
  return manager;
}

void KL_DocResManager::BuildSetFromRecords(TextureSet& set,
                                           const std::vector<FileData>& records) {
  set.textures.clear();
  set.textures.reserve(records.size());
  TextureRecord last;
  for (const FileData& record : records) {
    last = loader_->GetTexture(RecordRefOf(record));
    // A record that fails to decode still adds its null texture, so frame numbers stay in step
    // with the delays.
    set.textures.push_back(last.texture);
  }
  // The last record sets the size of the whole set: frames of 64 x 64, 64 x 64 and 32 x 32 give 32
  // x 32. With no records, the values of a default TextureRecord are used.
  set.width = last.width;
  set.height = last.height;
  set.aspect = last.aspect;
  set.frame = 0;
  set.lastSwitch = 0;
}

bool KL_DocResManager::ReadBody(ReadContext& ctx, int32_t version) {
  // The stored record first (the reader the composer's documents are checked with), then
  // what it becomes. A key stored twice keeps its last entry in each map.
  DocResRecord record;
  // A damaged record returns here, before any map of the manager has been changed.
  if (!record.ReadBody(ctx, version)) return false;
  // The name is moved out of the entry, so a key can be built from each entry only once.
  const auto keyOf = [](std::u16string& name, int64_t stamp) {
    return LinkKey::FromStamp(std::move(name), static_cast<uint64_t>(stamp));
  };
  // 1. image records and frame delays.
  for (DocResRecord::Files& entry : record.images) imageRecords_[keyOf(entry.name, entry.stamp)] = std::move(entry.records);
  for (DocResRecord::Delays& entry : record.delays) frameDelays_[keyOf(entry.name, entry.stamp)] = std::move(entry.seconds);
  // 2. every image becomes its texture set.
  for (auto& [key, records] : imageRecords_) {
    // Copied rather than moved, because the image records are still being walked and are cleared
    // after the loop.
    fileTable_[key] = records;
    TextureSet& set = textureSets_[key];
    BuildSetFromRecords(set, records);
    // A single picture gets no delays. For several, a key without stored delays yields an empty
    // list.
    if (records.size() > 1) set.delays = frameDelays_[key];
  }
  // From here on this map is filled only by KeepImage, so Write saves just the images that owners
  // have handed over.
  imageRecords_.clear();
  // 3. other stored files (effects, meshes, sounds).
  for (DocResRecord::Files& entry : record.storedFiles)
    storedFileRecords_[keyOf(entry.name, entry.stamp)] = std::move(entry.records);
  // emplace does not overwrite, so a key that is also an image keeps its image records in the file
  // table. The stored files stay in their own map as well, which Write saves.
  for (const auto& [key, records] : storedFileRecords_) fileTable_.emplace(key, records);
  // 4. initial contents of GUID render targets (the files themselves are not kept).
  for (const DocResRecord::GuidFile& entry : record.guidFiles)
    guidTextures_[KeyOf(entry.guid, entry.name, entry.flag)] =
        DocResLoader::TextureFromMemory(entry.file.Data(), size_t(std::max(entry.file.Size(), 0))).texture;
  // 5. frames of engine-side images.
  for (DocResRecord::EngineFrames& entry : record.engineFrames) {
    std::vector<FrameRecord> frames;
    frames.reserve(entry.frames.size());
    for (DocResRecord::EngineFrame& stored : entry.frames) {
      FrameRecord frame;
      // Taken before the next line moves the bytes out, after which the stored vector's size could
      // no longer be relied on.
      frame.size = int32_t(stored.bytes.size());
      frame.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(stored.bytes));
      frame.delay = stored.delay;
      frames.push_back(std::move(frame));
    }
    engineFramesToSave_[keyOf(entry.name, entry.stamp)] = std::move(frames);
  }
  // Going through the other map first lets the last of two equal keys win; emplace then leaves
  // alone any frames already present.
  for (auto& [key, frames] : engineFramesToSave_) engineFrames_.emplace(key, std::move(frames));
  // The vectors left here have been moved from, and the map must be empty until KeepImage fills it
  // for a save.
  engineFramesToSave_.clear();
  return true;
}

void KL_DocResManager::Write(WriteContext& ctx) const {
  WriteLevelHeader(ctx, kTag, kVersion);
  const auto writeRecords = [&](const RecordMap& map) {
    // Each map goes out as a count followed by its entries, so the order of the maps and of the
    // fields is the format itself and must match the reader's.
    ctx.archive->WriteInt(int32_t(map.size()));
    for (const auto& [key, records] : map) {
      WriteKey(ctx, key);
      WriteFileDataList(ctx, records);
    }
  };
  writeRecords(imageRecords_);
  ctx.archive->WriteInt(int32_t(frameDelays_.size()));
  for (const auto& [key, delays] : frameDelays_) {
    WriteKey(ctx, key);
    ctx.archive->WriteInt(int32_t(delays.size()));
    for (float d : delays) ctx.archive->WriteFloat(d);
  }
  writeRecords(storedFileRecords_);
  ctx.archive->WriteInt(int32_t(guidFiles_.size()));
  for (const auto& [key, file] : guidFiles_) {
    WriteGuid(ctx, GuidOf(key.guid));
    ctx.archive->WriteWString(key.name);
    ctx.archive->WriteByte(key.flag ? 1 : 0);
    ctx.archive->WriteFileDataShort(file);
  }
  ctx.archive->WriteInt(int32_t(engineFramesToSave_.size()));
  for (const auto& [key, frames] : engineFramesToSave_) {
    WriteKey(ctx, key);
    ctx.archive->WriteInt(int32_t(frames.size()));
    for (const FrameRecord& f : frames) {
      // Writes no more than the vector holds and no more than the declared size: 100 bytes with a
      // size of 80 write 80, a size of -1 writes 0, and so does a frame without bytes.
      const size_t size = f.bytes ? std::min(f.bytes->size(), size_t(std::max(f.size, 0))) : 0;
      ctx.archive->WriteInt(1);
      ctx.archive->WriteInt(int32_t(size));
      if (size) ctx.archive->WriteRaw(size, f.bytes->data());
      ctx.archive->WriteFloat(f.delay);
    }
  }
  // The frames to save exist only for this write (the manager itself is never const).
  const_cast<FrameMap&>(engineFramesToSave_).clear();
}

void KL_DocResManager::KeepImage(const KL_FileLink3& link) {
  if (link.GetPath().empty()) return;
  const LinkKey key = KeyOf(link);
  // A link with engine-side frames is saved as those frames alone; the return skips its image
  // records and delays.
  if (const auto it = engineFrames_.find(key); it != engineFrames_.end()) {
    engineFramesToSave_[key] = it->second;
    return;
  }
  // Only a link already in the file table can be saved; find is used so that an unknown one does
  // not create an empty entry.
  if (const auto it = fileTable_.find(key); it != fileTable_.end()) imageRecords_[key] = it->second;
  if (const auto it = textureSets_.find(key); it != textureSets_.end() && !it->second.delays.empty())
    frameDelays_[key] = it->second.delays;
}

void KL_DocResManager::KeepFile(const KL_FileLink3& link) {
  if (link.GetPath().empty()) return;
  const LinkKey key = KeyOf(link);
  if (const auto it = fileTable_.find(key); it != fileTable_.end()) storedFileRecords_[key] = it->second;
}

// ---- resources ----

TextureSet& KL_DocResManager::GetTextureSet(const KL_FileLink3& link) {
  const LinkKey key = KeyOf(link);
  TextureSet& set = textureSets_[key];
  if (!set.textures.empty()) return set;
  // This creates the entry if it is missing, so FileRecords then reports an empty list for the key
  // instead of null.
  std::vector<FileData>& records = fileTable_[key];
  if (link.GetExtension() == u".dll" || link.GetPath().empty()) {
    // The record holds just the number and module name; the loader finds the resource from them.
    if (records.empty()) records.push_back(ModuleRecord(key));
    set.SetSingle(loader_->GetTexture(RecordRefOf(records.front())));
  }
  return set;
}

std::vector<TextureSet*> KL_DocResManager::GetTextureSets(const std::vector<const KL_FileLink3*>& links) {
  std::vector<TextureSet*> sets;
  sets.reserve(links.size());
  // The pointers collected so far stay valid while later links add sets, because map entries do
  // not move. A link given twice yields the same pointer twice.
  for (const KL_FileLink3* link : links) sets.push_back(&GetTextureSet(*link));
  return sets;
}

TextureSet& KL_DocResManager::GetResourceTextureSet(const KL_FileLink3& link) {
  const LinkKey key = KeyOf(link);
  TextureSet& set = textureSets_[key];
  if (!set.textures.empty()) return set;
  const ResourceBytes found =
      FindModuleResource(LoadResourceModule(WideOf(key.name)), ModuleResourceId(key), L"KLR");
  if (!found) return set;
  ResourceBuffer buffer(found.data, found.size);
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::vector<float> delays;
  // The resource stores the delays before the file records, so the two reads cannot change places.
  ReadList(ctx, 4, [&] { delays.push_back(ctx.Float()); });
  std::vector<FileData> records;
  ReadFileDataList(ctx, &records);
  if (ctx.Failed() || records.empty()) return set;  // a damaged resource leaves the set empty
  // The set is touched only after both lists have been read in full. BuildSetFromRecords leaves
  // the delays alone, so setting them first is fine.
  set.delays = std::move(delays);
  fileTable_[key] = std::move(records);
  BuildSetFromRecords(set, fileTable_[key]);
  return set;
}

std::vector<TextureSet*> KL_DocResManager::GetResourceTextureSets(
    const std::vector<const KL_FileLink3*>& links) {
  std::vector<TextureSet*> sets;
  sets.reserve(links.size());
  for (const KL_FileLink3* link : links) sets.push_back(&GetResourceTextureSet(*link));
  return sets;
}

const MeshRecord& KL_DocResManager::GetMesh(const KL_FileLink3& link, uint32_t vertexSize) {
  const LinkKey key = KeyOf(link);
  MeshRecord& mesh = meshes_[key];
  // A vertex count of 0 marks a mesh not made yet, or one that failed and is to be tried again.
  if (mesh.vertexCount != 0) return mesh;
  std::vector<FileData>& records = fileTable_[key];
  if (records.empty()) {
    records.push_back(ModuleRecord(key));
    // The record stays in the table even if the module gave no bytes, so a later call parses that
    // same record without returning to the module.
    LoadBytesFromModule(records.back());
  }
  const FileData& first = records.front();
  mesh = MeshFromMemory(first.Data(), size_t(std::max(first.Size(), 0)), vertexSize);
  return mesh;
}

ComPtr<ID3DXEffect> KL_DocResManager::GetEffect(const KL_FileLink3& link) {
  const LinkKey key = KeyOf(link);
  ComPtr<ID3DXEffect>& effect = effects_[key];
  // Known failures return the null effect at once; otherwise an object drawn every frame would
  // repeat the whole attempt each time.
  if (effect || failedEffects_.count(key)) return effect;
  std::vector<FileData>& records = fileTable_[key];
  if (records.empty()) records.push_back(ModuleRecord(key));
  FileData& last = records.back();
  // A module that is there overrides the embedded bytes with its own compiled effect.
  if (!last.Module().empty()) {
    if (HMODULE module = LoadResourceModule(WideOf(last.Module()))) {
      const ResourceBytes bytes = FindModuleResource(module, key.id, kRcData);
      // The bytes are set on the file table's own record, so a later KeepFile saves the module's
      // version too.
      if (bytes && bytes.size <= 0x7FFFFFFF) last.SetBytes(bytes.data, int32_t(bytes.size));
    }
  }
  IDirect3DDevice9* device = Engine().device;
  // Having no device is not recorded as a failure, nor counted, so the effect is made on the first
  // call after a device exists.
  if (!device) return effect;
  ++effectLoads_;
  // D3DX's reader trusts every offset and count it meets: only bytes that our bounded
  // reader takes go to it. Anything else leaves the object without an effect, and it draws
  // nothing.
  if (!last.Data() || last.Size() <= 0 || !fxfile::CheckEffectFile(last.Data(), size_t(last.Size())) ||
      FAILED(D3DXCreateEffect(device, last.Data(), UINT(last.Size()), nullptr, nullptr, 0, nullptr,
                              effect.ReleaseAndGetAddressOf(), nullptr))) {
    effect.Reset();
    failedEffects_.insert(key);
  }
  return effect;
}

RenderTargetPair* KL_DocResManager::GetRenderTarget(const GuidKey& key) {
  // The pair is made once and refilled in place by the restore pass, so the returned pointer stays
  // usable across a device reset.
  std::unique_ptr<RenderTargetPair>& pair = renderTargets_[key];
  if (pair) return pair.get();
  pair = std::make_unique<RenderTargetPair>();
  pair->CreateFrom(guidTextures_[key].Get(), 512, 512);
  return pair.get();
}

const FileData* KL_DocResManager::GetFileRecord(const KL_FileLink3& link) {
  const LinkKey key = KeyOf(link);
  std::vector<FileData>& records = fileTable_[key];
  if (records.empty() && link.GetExtension() == u".dll") {
    records.push_back(ModuleRecord(key));
    // The result is ignored: a module link gets a record even when no bytes were found, so callers
    // must check its data before using it.
    LoadBytesFromModule(records.back());
  }
  return records.empty() ? nullptr : &records.front();
}

TextureRecord KL_DocResManager::TextureFromRecord(const FileData& record) {
  return loader_->GetTexture(RecordRefOf(record));
}

MeshRecord KL_DocResManager::MeshFromRecord(const FileData& record, uint32_t vertexSize) {
  // The loader's own order tries the record's module first, and a record of the program's
  // own module (an empty module name) would never reach the bytes it carries.
  const FileRecordRef ref = RecordRefOf(record);
  if (ref.hasBytes()) return MeshFromMemory(ref.bytes, ref.size, vertexSize);
  return loader_->GetMesh(ref, vertexSize);
}

KL_FileLink3 KL_DocResManager::AddImage(const FileData& record) {
  KL_FileLink3 link(record);
  const LinkKey key = KeyOf(link);
  std::vector<FileData>& records = fileTable_[key];
  // If the link is already known, its stored records stay and the new one is dropped; the texture
  // is then made from the first stored record.
  if (records.empty()) records.push_back(record);
  textureSets_[key].SetSingle(loader_->GetTexture(RecordRefOf(records.front())));
  return link;
}

KL_FileLink3 KL_DocResManager::AddAnimatedImage(const std::vector<FileData>& frames,
                                                const std::vector<float>& delays) {
  if (frames.empty()) return KL_FileLink3();
  KL_FileLink3 link(frames.front());
  const LinkKey key = KeyOf(link);
  TextureSet& set = textureSets_[key];
  // A set that already has textures keeps them, and only its delays are replaced below.
  if (set.textures.empty()) {
    std::vector<FileData>& records = fileTable_[key];
    for (const FileData& frame : frames) {
      const TextureRecord t = loader_->GetTexture(RecordRefOf(frame));
      set.textures.push_back(t.texture);
      // Overwritten on each pass, so the last frame's size and aspect remain, as in
      // BuildSetFromRecords.
      set.width = t.width;
      set.height = t.height;
      set.aspect = t.aspect;
      records.push_back(frame);
    }
  }
  set.delays = delays;
  return link;
}

KL_FileLink3 KL_DocResManager::MakeImageLink(float delay, const std::u16string& path) {
  KL_FileLink3 link(path);
  TextureSet& set = GetTextureSet(link);
  // Sets a delay only where there is at most one: with 0.5, an empty list becomes {0.5}, {0.1}
  // becomes {0.5}, and {0.1, 0.2} is left as it is. Zero or less changes nothing.
  if (delay > 0) {
    if (set.delays.empty()) set.delays.push_back(delay);
    else if (set.delays.size() == 1) set.delays[0] = delay;
  }
  return link;
}

// ---- device passes ----

void KL_DocResManager::RestoreDeviceObjects() {
  RestoreLosables();
  failedEffects_.clear();  // a new device may make what the last one could not
  for (auto& [key, effect] : effects_)
    if (effect) effect->OnResetDevice();
  // Render targets lose their contents in a reset. The GUID textures are in the managed pool and
  // survive it, so they can fill the targets again, at each pair's own size.
  for (auto& [key, pair] : renderTargets_)
    if (pair) pair->CreateFrom(guidTextures_[key].Get(), pair->width(), pair->height());
}

void KL_DocResManager::InvalidateDeviceObjects() {
  // Direct3D 9 refuses to reset a device while default-pool resources are still held, so
  // everything registered as losable is released here, followed by the effects and the targets.
  ReleaseLosables();
  for (auto& [key, effect] : effects_) {
    if (!effect) continue;
    ReleaseEffectDeviceReferences(effect.Get(), Engine().device);  // its hold on off-screen targets
    effect->OnLostDevice();
  }
  // Only the textures go; the pair objects stay in the map for RestoreDeviceObjects to fill again.
  for (auto& [key, pair] : renderTargets_)
    if (pair) pair->ReleaseTextures();
}

// ---- inspection ----

const std::vector<FileData>* KL_DocResManager::FileRecords(const LinkKey& key) const {
  // Uses find rather than the index operator, so that looking does not add an entry; the other
  // inspection calls do the same.
  const auto it = fileTable_.find(key);
  return it == fileTable_.end() ? nullptr : &it->second;
}

const std::vector<FileData>* KL_DocResManager::StoredFileRecords(const LinkKey& key) const {
  const auto it = storedFileRecords_.find(key);
  return it == storedFileRecords_.end() ? nullptr : &it->second;
}

const std::vector<float>* KL_DocResManager::FrameDelays(const LinkKey& key) const {
  const auto it = frameDelays_.find(key);
  return it == frameDelays_.end() ? nullptr : &it->second;
}

IDirect3DTexture9* KL_DocResManager::GuidTexture(const GuidKey& key) const {
  const auto it = guidTextures_.find(key);
  // The pointer is borrowed: no reference is added, and the map keeps ownership.
  return it == guidTextures_.end() ? nullptr : it->second.Get();
}

}  // namespace zv
