// ID3DXLine drawn as alpha-blended quads: one quad per segment, as wide as
// the drawer, centred on the segment. Begin saves the device state that
// drawing changes and End puts it back, so the host's own rendering never
// sees the panel's states.
#include "line_drawer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "device_hold.h"
#include "platform/win32/band_states.h"
#include "trace_sink.h"

namespace {

// Screen position with rhw, then the colour: 4 * 4 + 4 = 20 bytes, the stride that DrawPoints
// passes. The field order is the one Direct3D 9 lays down for D3DFVF_XYZRHW | D3DFVF_DIFFUSE.
struct QuadVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};

const GUID IidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID IidLine = {0xd379ba7f, 0x9042, 0x4ac4, {0x9f, 0x5e, 0x58, 0x19, 0x2a, 0x4c, 0x6b, 0xd8}};

bool SameGuid(REFIID a, const GUID& b) { return std::memcmp(&a, &b, sizeof b) == 0; }

int nextLineNumber = 1;

class StandInLine final : public ID3DXLine {
public:
    explicit StandInLine(IDirect3DDevice9* device) : device_(device), number_(nextLineNumber++), hold_(device) {
        // The counted reference keeps the device alive for hold_ too, which only borrows the
        // pointer.
        device_->AddRef();
    }

    HRESULT WINAPI QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (SameGuid(riid, IidUnknown) || SameGuid(riid, IidLine)) {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override {
        ULONG left = --references_;
        if (left == 0) {
            TraceFields("\"call\":\"ReleaseLine\",\"line\":%d", number_);
            if (stateBlock_) stateBlock_->Release();
            hold_.Lose();
            device_->Release();
            delete this;
        }
        return left;
    }

    HRESULT WINAPI GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        // The caller gets a reference of its own and has to release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    HRESULT WINAPI Begin() override {
        SpentTimer timer;
        HRESULT result = BeginDrawing();
        TraceFields("\"call\":\"Begin\",\"line\":%d,\"result\":%ld", number_, result);
        return result;
    }

    HRESULT WINAPI Draw(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) override {
        SpentTimer timer;
        HRESULT result = DrawPoints(points, count, colour);
        if (TraceWanted()) TracePoints(points, count, colour, result);
        return result;
    }

    HRESULT WINAPI DrawTransform(const D3DXVECTOR3*, DWORD, const D3DXMATRIX*, D3DCOLOR) override {
        TraceFields("\"call\":\"DrawTransform\",\"line\":%d", number_);
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetPattern(DWORD pattern) override {
        pattern_ = pattern;
        return D3D_OK;
    }
    DWORD WINAPI GetPattern() override { return pattern_; }
    HRESULT WINAPI SetPatternScale(FLOAT scale) override {
        patternScale_ = scale;
        return D3D_OK;
    }
    FLOAT WINAPI GetPatternScale() override { return patternScale_; }

    HRESULT WINAPI SetWidth(FLOAT width) override {
        // D3DX refuses widths of 0 or less and keeps the one it had.
        HRESULT result = width > 0.0f ? D3D_OK : D3DERR_INVALIDCALL;
        // A NaN fails the comparison as well, so width_ stays above zero whatever the caller
        // passes. A refused width still shows in the trace with its error.
        if (result == D3D_OK) width_ = width;
        TraceFields("\"call\":\"SetWidth\",\"line\":%d,\"width\":%.9g,\"result\":%ld", number_, width, result);
        return result;
    }
    FLOAT WINAPI GetWidth() override { return width_; }
    HRESULT WINAPI SetAntialias(WINBOOL antialias) override {
        antialias_ = antialias;
        return D3D_OK;
    }
    WINBOOL WINAPI GetAntialias() override { return antialias_; }
    HRESULT WINAPI SetGLLines(WINBOOL glLines) override {
        glLines_ = glLines;
        return D3D_OK;
    }
    WINBOOL WINAPI GetGLLines() override { return glLines_; }

    HRESULT WINAPI End() override {
        SpentTimer timer;
        HRESULT result = EndDrawing();
        TraceFields("\"call\":\"End\",\"line\":%d,\"result\":%ld", number_, result);
        return result;
    }

    HRESULT WINAPI OnLostDevice() override {
        // Ending comes first because it needs the state block to put the host's states back. The
        // block has to go as well, since Reset fails while a state block exists; the next
        // BeginDrawing makes a new one.
        if (begun_) EndDrawing();
        if (stateBlock_) stateBlock_->Release();
        stateBlock_ = nullptr;
        HRESULT result = hold_.Lose();
        TraceFields("\"call\":\"OnLostDevice\",\"line\":%d,\"result\":%ld", number_, result);
        return result;
    }
    HRESULT WINAPI OnResetDevice() override {
        HRESULT result = hold_.Restore();
        TraceFields("\"call\":\"OnResetDevice\",\"line\":%d,\"result\":%ld", number_, result);
        return result;
    }

    int number() const { return number_; }

private:
    HRESULT BeginDrawing() {
        // A drawer that gave up its device's resources cannot draw.
        if (begun_ || !hold_.held()) return D3DERR_INVALIDCALL;
        // Creating a block of type D3DSBT_ALL also records the current states, so the first Begin
        // needs no Capture. Later ones reuse the block and refresh its values, because the host
        // may have changed its states in between.
        if (!stateBlock_) {
            HRESULT made = device_->CreateStateBlock(D3DSBT_ALL, &stateBlock_);
            if (FAILED(made)) return made;
        } else {
            HRESULT captured = stateBlock_->Capture();
            if (FAILED(captured)) return captured;
        }
        // Must follow the save: the other way round, the block would record the drawer's own
        // states and End would leave them on the device.
        SetBandStates(device_);
        begun_ = true;
        return D3D_OK;
    }

    HRESULT EndDrawing() {
        if (!begun_) return D3DERR_INVALIDCALL;
        // Cleared before Apply, so that a failing Apply does not make the next Begin refuse.
        begun_ = false;
        return stateBlock_->Apply();
    }

    HRESULT DrawPoints(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour) {
        if (!points) return D3DERR_INVALIDCALL;
        // Without a segment there is nothing to draw, so the device's states are not touched.
        if (count < 2) return D3D_OK;
        // Like D3DX, a Draw outside Begin and End brackets itself.
        bool ownBracket = !begun_;
        // Between the caller's own Begin and End, several Draws share one save and restore; ending
        // here would undo the states that the next Draw relies on.
        if (ownBracket) {
            HRESULT begun = BeginDrawing();
            if (FAILED(begun)) return begun;
        }
        HRESULT result = D3D_OK;
        float half = width_ * 0.5f;
        // Each pair of neighbours makes its own quad, without joins: three points give two quads.
        // The test is written as i + 1 < count, so it does not subtract from an unsigned count.
        for (DWORD i = 0; i + 1 < count; ++i) {
            float dx = points[i + 1].x - points[i].x;
            float dy = points[i + 1].y - points[i].y;
            float length = std::sqrt(dx * dx + dy * dy);
            if (length <= 0.0f) continue;  // a point has no direction to be widened across
            // The normal (-dy, dx) is brought to half the width. From (10, 20) to (110, 20) with
            // width 8, half is 4, nx is 0 and ny is 4, so the quad covers y 16 to 24. The corners
            // go start, end, start, end, as a triangle strip needs; a walk round the outline would
            // cross over.
            float nx = -dy / length * half;
            float ny = dx / length * half;
            QuadVertex quad[4] = {
                {points[i].x + nx, points[i].y + ny, 0.0f, 1.0f, colour},
                {points[i + 1].x + nx, points[i + 1].y + ny, 0.0f, 1.0f, colour},
                {points[i].x - nx, points[i].y - ny, 0.0f, 1.0f, colour},
                {points[i + 1].x - nx, points[i + 1].y - ny, 0.0f, 1.0f, colour},
            };
            HRESULT drawn = device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
            // The remaining segments are still tried; the caller gets the last failure.
            if (FAILED(drawn)) result = drawn;
        }
        // Reached after a failed quad too, so the host's states come back in either case.
        if (ownBracket) EndDrawing();
        return result;
    }

    void TracePoints(const D3DXVECTOR2* points, DWORD count, D3DCOLOR colour, HRESULT result) {
        char list[1024] = "";
        size_t used = 0;
        // Lists the first 16 points at most, while count reports the full number. A null points
        // gives an empty list. One point takes fewer than 40 characters with %.9g, so 16 of them
        // fit in the 1024 bytes.
        for (DWORD i = 0; points && i < count && i < 16; ++i) {
            int n = snprintf(list + used, sizeof list - used, "%s[%.9g,%.9g]", i ? "," : "", points[i].x,
                             points[i].y);
            if (n < 0 || static_cast<size_t>(n) >= sizeof list - used) break;
            used += n;
        }
        TraceFields("\"call\":\"Draw\",\"line\":%d,\"points\":[%s],\"count\":%lu,\"colour\":\"0x%08lX\","
                    "\"width\":%.9g,\"result\":%ld",
                    number_, list, count, colour, width_, result);
    }

    IDirect3DDevice9* device_;
    int number_;
    DeviceHold hold_;
    ULONG references_ = 1;
    // Made by the first BeginDrawing and kept for later ones, until the device is lost or the
    // drawer is released.
    IDirect3DStateBlock9* stateBlock_ = nullptr;
    // True only while stateBlock_ is set, which is why EndDrawing uses the block without testing
    // it.
    bool begun_ = false;
    float width_ = 1.0f;
    DWORD pattern_ = 0xFFFFFFFF;
    float patternScale_ = 1.0f;
    WINBOOL antialias_ = FALSE;
    WINBOOL glLines_ = FALSE;
};

}  // namespace

// On failure *line is left as it was and nothing is traced. On success the caller owns the one
// reference that the object starts with.
HRESULT CreateStandInLine(IDirect3DDevice9* device, ID3DXLine** line) {
    if (!device || !line) return D3DERR_INVALIDCALL;
    StandInLine* made = new (std::nothrow) StandInLine(device);
    if (!made) return E_OUTOFMEMORY;
    *line = made;
    TraceFields("\"call\":\"D3DXCreateLine\",\"line\":%d,\"result\":0", made->number());
    return D3D_OK;
}
