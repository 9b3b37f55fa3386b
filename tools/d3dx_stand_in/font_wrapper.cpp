// A font that forwards every call to the real one and reports the texts drawn.
#include "font_wrapper.h"

#include <new>

#include "device_hold.h"
#include "trace_sink.h"

namespace {

// Counts up and is not reused, so a number in the trace stands for one font during the whole run.
int nextFontNumber = 1;

class StandInFont final : public ID3DXFont {
public:
    StandInFont(ID3DXFont* inner, IDirect3DDevice9* device)
        : inner_(inner), number_(nextFontNumber++), hold_(device) {}

    HRESULT WINAPI QueryInterface(REFIID riid, void** out) override {
        // Interfaces are answered by the real font, except that the caller
        // must keep talking to the wrapper.
        HRESULT result = inner_->QueryInterface(riid, out);
        // The real font has just counted a reference on itself for the caller. That reference is
        // moved to the wrapper, so that the caller's later Release reaches the object it was
        // given.
        if (SUCCEEDED(result) && out && *out == inner_) {
            inner_->Release();
            AddRef();
            *out = this;
        }
        return result;
    }
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override {
        // A local copy, because references_ is gone once the object has deleted itself.
        ULONG left = --references_;
        if (left == 0) {
            TraceFields("\"call\":\"ReleaseFont\",\"font\":%d", number_);
            // The buffer goes while the real font still lives; the destructor's own Lose then
            // finds nothing left to release.
            hold_.Lose();
            inner_->Release();
            delete this;
        }
        return left;
    }
    HRESULT WINAPI GetDevice(IDirect3DDevice9** device) override { return inner_->GetDevice(device); }
    HRESULT WINAPI GetDescA(D3DXFONT_DESCA* desc) override { return inner_->GetDescA(desc); }
    HRESULT WINAPI GetDescW(D3DXFONT_DESCW* desc) override { return inner_->GetDescW(desc); }
    WINBOOL WINAPI GetTextMetricsA(TEXTMETRICA* metrics) override { return inner_->GetTextMetricsA(metrics); }
    WINBOOL WINAPI GetTextMetricsW(TEXTMETRICW* metrics) override { return inner_->GetTextMetricsW(metrics); }
    HDC WINAPI GetDC() override { return inner_->GetDC(); }
    HRESULT WINAPI GetGlyphData(UINT glyph, IDirect3DTexture9** texture, RECT* blackbox, POINT* cellinc) override {
        return inner_->GetGlyphData(glyph, texture, blackbox, cellinc);
    }
    HRESULT WINAPI PreloadCharacters(UINT first, UINT last) override { return inner_->PreloadCharacters(first, last); }
    HRESULT WINAPI PreloadGlyphs(UINT first, UINT last) override { return inner_->PreloadGlyphs(first, last); }
    HRESULT WINAPI PreloadTextA(const char* text, INT count) override { return inner_->PreloadTextA(text, count); }
    HRESULT WINAPI PreloadTextW(const WCHAR* text, INT count) override { return inner_->PreloadTextW(text, count); }

    INT WINAPI DrawTextA(ID3DXSprite* sprite, const char* text, INT count, RECT* rect, DWORD format,
                         D3DCOLOR colour) override {
        // Copied before the call, because with DT_CALCRECT the real font writes the measured size
        // into rect; the trace shows the box as the caller passed it. A null rect is reported as
        // zeros.
        RECT box = rect ? *rect : RECT{0, 0, 0, 0};
        INT height = 0;
        // A font that gave up its device's resources draws nothing.
        if (hold_.held()) {
            // The inner scope ends the timing before the trace is formatted.
            SpentTimer timer;
            height = inner_->DrawTextA(sprite, text, count, rect, format, colour);
        }
        if (TraceWanted()) {
            char escaped[512];
            TraceFields("\"call\":\"DrawTextA\",\"font\":%d,\"sprite\":%s,\"text\":\"%s\",\"count\":%d,"
                        "\"rect\":[%ld,%ld,%ld,%ld],\"format\":%lu,\"colour\":\"0x%08lX\",\"result\":%d",
                        number_, sprite ? "true" : "false", JsonText(escaped, sizeof escaped, text, count), count,
                        box.left, box.top, box.right, box.bottom, format, colour, height);
        }
        return height;
    }
    INT WINAPI DrawTextW(ID3DXSprite* sprite, const WCHAR* text, INT count, RECT* rect, DWORD format,
                         D3DCOLOR colour) override {
        TraceFields("\"call\":\"DrawTextW\",\"font\":%d", number_);
        return inner_->DrawTextW(sprite, text, count, rect, format, colour);
    }
    HRESULT WINAPI OnLostDevice() override {
        // The real font lets go first and the hold second; OnResetDevice takes them back in the
        // opposite order.
        inner_->OnLostDevice();
        HRESULT result = hold_.Lose();
        TraceFields("\"call\":\"OnLostDevice\",\"font\":%d,\"result\":%ld", number_, result);
        return result;
    }
    HRESULT WINAPI OnResetDevice() override {
        HRESULT result = hold_.Restore();
        // If the buffer cannot be made, the real font is left in its lost state and the failure is
        // returned. held() stays false, so DrawTextA goes on returning 0 until a later reset
        // succeeds.
        if (SUCCEEDED(result)) result = inner_->OnResetDevice();
        TraceFields("\"call\":\"OnResetDevice\",\"font\":%d,\"result\":%ld", number_, result);
        return result;
    }

    int number() const { return number_; }

private:
    // One owned reference, taken over in WrapFont and given back in the last Release.
    ID3DXFont* inner_;
    int number_;
    DeviceHold hold_;
    // The first reference belongs to the caller of WrapFont.
    ULONG references_ = 1;
};

}  // namespace

ID3DXFont* WrapFont(ID3DXFont* inner, IDirect3DDevice9* device) {
    StandInFont* made = new (std::nothrow) StandInFont(inner, device);
    if (!made) {
        // inner is taken over even on failure, so the caller must not release it after getting
        // null.
        inner->Release();
        return nullptr;
    }
    return made;
}
