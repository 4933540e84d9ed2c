// The document's resource manager: every file the document embeds (images, effects,
// meshes, sounds, sprite frames), the device resources made from them or from resource
// modules, keyed by file link or GUID and kept for the life of the document; the registry
// of losable device objects and the release and restore passes around a device reset.
//
// The document load reads the stored record with ReadTagged (tag and version, then
// ReadBody), and the manager becomes the engine's current resource manager.
#pragma once

#include <d3d9.h>
#include <d3dx9effect.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "document/archive.h"
#include "document/file_data.h"
#include "document/file_link.h"
#include "document/io_item.h"
#include "render/core/link_keys.h"
#include "render/core/resource_keys.h"
#include "render/document_resources.h"
#include "render/losable.h"
#include "render/render_target_pair.h"
#include "render/texture_set.h"
#include "resources/doc_res_loader.h"
#include "resources/mesh_loader.h"

namespace zv {

// Engine-side images of sprites and particles: stored frames turned into textures.
class MRV_DocResManagerTmp {
 public:
  virtual ~MRV_DocResManagerTmp() = default;

  // The engine set of the link; built from its frames (loaded with LoadFileData when the
  // document holds none), in DXT1 for ".gif" links. An empty state when nothing decodes.
  AnimatedTextureState& GetTextures(const KL_FileLink3& link);
  // The link's frames from outside the document: a module's "KLR" resource (".dll"), the
  // whole file (any other extension); ".gif" frames come only from the document.
  virtual void LoadFileData(const KL_FileLink3& link, std::vector<FrameRecord>* frames) = 0;

  using FrameMap = std::map<LinkKey, std::vector<FrameRecord>>;
  const FrameMap& engineFrames() const { return engineFrames_; }

 protected:
  FrameMap engineFrames_;
  FrameMap engineFramesToSave_;  // filled only while saving
  std::map<LinkKey, AnimatedTextureState> engineTextureSets_;
};

class KL_DocResManager final : public KL_IOF_Item,
                               public MRV_DocResManagerTmp,
                               public MRV_DocResManager,
                               public DocumentResources {
 public:
  static constexpr char16_t kTag[] = u"KL_DocResManager";
  static constexpr int32_t kVersion = 4;

  // Makes its loader the process-wide current loader.
  KL_DocResManager();
  // Release pass, then everything is freed; the current loader, resource manager and
  // losable registry stop pointing here.
  ~KL_DocResManager() override;

  // The stored record: tag and version (neither checked), then the body. Null when the
  // record is damaged (the caller reports the document failure).
  static std::unique_ptr<KL_DocResManager> ReadTagged(ReadContext& ctx);
  // Versions 1 to 4 (a later version reads as 4). False when the archive failed; what was
  // read before the damage is kept, nothing is read past it.
  bool ReadBody(ReadContext& ctx, int32_t version);
  // Tag, version 4 and the five maps; empties the engine frames to save.
  void Write(WriteContext& ctx) const override;

  // Makes this manager and its registry the engine's current ones.
  void MakeCurrent();

  // Owners hand their links over before the document is written.
  void KeepImage(const KL_FileLink3& link);
  void KeepFile(const KL_FileLink3& link);

  // The link's set: embedded images come from ReadBody, a module's (".dll" or empty path)
  // is made here; any other link not embedded gives an empty set, nothing read from disk.
  TextureSet& GetTextureSet(const KL_FileLink3& link) override;
  std::vector<TextureSet*> GetTextureSets(const std::vector<const KL_FileLink3*>& links);
  // A module's "KLR" resource holding delays and one file record per frame.
  TextureSet& GetResourceTextureSet(const KL_FileLink3& link) override;
  AnimatedTextureState& GetEngineFrames(const KL_FileLink3& link) override { return GetTextures(link); }
  std::vector<TextureSet*> GetResourceTextureSets(const std::vector<const KL_FileLink3*>& links);
  // The link's X mesh; an empty record (vertex count 0) is tried again next time.
  const MeshRecord& GetMesh(const KL_FileLink3& link, uint32_t vertexSize) override;
  // The compiled effect: the module's RCDATA resource with the link's number, when the
  // module is there, wins over the embedded bytes. Null when none can be made; a link that
  // failed on a device is not tried again until the next restore pass (objects ask every
  // frame).
  ComPtr<ID3DXEffect> GetEffect(const KL_FileLink3& link) override;
  // The 512 x 512 pair under the key, filled from the GUID texture stored for it.
  RenderTargetPair* GetRenderTarget(const GuidKey& key) override;
  // The link's first file record (loaded from its module for ".dll"); null when none.
  const FileData* GetFileRecord(const KL_FileLink3& link) override;
  TextureRecord TextureFromRecord(const FileData& record) override;
  MeshRecord MeshFromRecord(const FileData& record, uint32_t vertexSize) override;

  KL_FileLink3 AddImage(const FileData& record);
  KL_FileLink3 AddAnimatedImage(const std::vector<FileData>& frames, const std::vector<float>& delays);
  // A link to a file on disk (stamp = its modification time) with an optional delay.
  KL_FileLink3 MakeImageLink(float delay, const std::u16string& path);

  void LoadFileData(const KL_FileLink3& link, std::vector<FrameRecord>* frames) override;

  // Restore pass: losable objects, effects, then the GUID render targets refilled.
  void RestoreDeviceObjects() override;
  // Release pass: losable objects, effects, then the GUID render targets' textures.
  void InvalidateDeviceObjects();

  DocResLoader& loader() const { return *loader_; }
  // The run-time file table entry of a key (null when absent).
  const std::vector<FileData>* FileRecords(const LinkKey& key) const;
  const std::vector<FileData>* StoredFileRecords(const LinkKey& key) const;
  const std::vector<float>* FrameDelays(const LinkKey& key) const;
  IDirect3DTexture9* GuidTexture(const GuidKey& key) const override;
  // How many times an effect was made from bytes or tried (the cache's misses).
  int EffectLoads() const { return effectLoads_; }

 private:
  using RecordMap = std::map<LinkKey, std::vector<FileData>>;

  void BuildSetFromRecords(TextureSet& set, const std::vector<FileData>& records);

  std::unique_ptr<DocResLoader> loader_;
  RecordMap imageRecords_;   // emptied after reading
  std::map<LinkKey, std::vector<float>> frameDelays_;
  RecordMap storedFileRecords_;
  std::map<GuidKey, FileData> guidFiles_;  // emptied after reading
  std::map<LinkKey, TextureSet> textureSets_;
  std::map<LinkKey, MeshRecord> meshes_;
  std::map<GuidKey, std::unique_ptr<RenderTargetPair>> renderTargets_;
  std::map<LinkKey, ComPtr<ID3DXEffect>> effects_;
  std::set<LinkKey> failedEffects_;  // tried on a device and failed; emptied by the restore pass
  int effectLoads_ = 0;
  RecordMap fileTable_;
  std::map<GuidKey, ComPtr<IDirect3DTexture9>> guidTextures_;
};

}  // namespace zv
