/*
 * Puts a decorator around another backend, so that drawing calls go both to the real backend and
 * into a DrawRecordingWriter. A picture gets its index in the recording when the inner backend
 * makes its texture, and recorded_ turns the inner handle into that index at each draw. The writer
 * lives as long as the object, so one recording goes on across a Close and a later Open; only the
 * handle map starts afresh.
 */
#include "velmorine/RecordingBackend.h"

#include <cstdio>
#include <unordered_map>

#include "velmorine/core/DrawRecording.h"

namespace velmorine {
namespace {

class RecordingBackend final : public Backend {
  public:
    // Members are initialised in the order they are declared, not as listed here: opened_ has to
    // stay declared after writer_, which it asks.
    RecordingBackend(std::unique_ptr<Backend> inner, const std::string& path)
        : inner_(std::move(inner)), writer_(path), path_(path), opened_(writer_.Ok()) {
        if (!opened_) {
            std::fprintf(stderr, "Velmorine: cannot write the draw recording %s\n", path.c_str());
        }
    }
    // A recording that never opened was reported by the constructor, so opened_ keeps this to
    // failures that came later.
    ~RecordingBackend() override {
        if (opened_ && !writer_.Ok()) {
            std::fprintf(stderr, "Velmorine: the draw recording %s is incomplete\n", path_.c_str());
        }
    }

    bool Open(const BackendOptions& options, std::string* error) override {
        return inner_->Open(options, error);
    }
    void Close() override {
        inner_->Close();
        recorded_.clear();  // the inner backend's handles count from 1 again
    }
    bool PollEvents(InputState& input) override { return inner_->PollEvents(input); }
    PadState ReadPads() override { return inner_->ReadPads(); }
    void GatherEvents() override { inner_->GatherEvents(); }
    std::unique_ptr<ScriptedPads> MakeScriptedPads() override { return inner_->MakeScriptedPads(); }

    void ClearFrame() override {
        writer_.Clear();
        inner_->ClearFrame();
    }
    BackendTexture CreateTexture(const Image& image) override {
        const BackendTexture texture = inner_->CreateTexture(image);
        // Handle 0 means that no texture was made, so the picture stays out of the recording.
        // Unlike the other drawing calls, this one has to ask the inner backend first, since the
        // index is filed under the handle it returns.
        if (texture != 0) {
            recorded_[texture] = writer_.Texture(image);
        }
        return texture;
    }
    void Draw(BackendTexture texture, const Rect& source, const RectF& destination, bool mirror,
              Rgba tint) override {
        // A handle without an index is left out of the recording but still passed on, so the
        // wrapper does not change what the inner backend is asked to draw.
        if (const auto found = recorded_.find(texture); found != recorded_.end()) {
            writer_.Draw(found->second, source, destination, mirror, tint);
        }
        inner_->Draw(texture, source, destination, mirror, tint);
    }
    void FillRect(const Rect& rect, Rgba colour) override {
        writer_.Fill(rect, colour);
        inner_->FillRect(rect, colour);
    }
    bool ReadFrame(Image& frame) override { return inner_->ReadFrame(frame); }
    void Present() override {
        writer_.Present();
        inner_->Present();
    }

    void ShowMessage(const std::string& title, const std::string& text) override {
        inner_->ShowMessage(title, text);
    }
    bool MessageOpen() const override { return inner_->MessageOpen(); }
    bool PresentWaitsForVsync() const override { return inner_->PresentWaitsForVsync(); }
    double WallClockMs() const override { return inner_->WallClockMs(); }
    void SleepMs(double ms) override { inner_->SleepMs(ms); }

  private:
    std::unique_ptr<Backend> inner_;
    DrawRecordingWriter writer_;
    std::string path_;
    bool opened_;
    // Each of the inner backend's textures: its index in the recording.
    std::unordered_map<BackendTexture, uint32_t> recorded_;
};

}  // namespace

// Takes over `inner`. A backend comes back even when the recording cannot be written, so the run
// goes on without one.
std::unique_ptr<Backend> MakeRecordingBackend(std::unique_ptr<Backend> inner,
                                              const std::string& path) {
    return std::make_unique<RecordingBackend>(std::move(inner), path);
}

}  // namespace velmorine
