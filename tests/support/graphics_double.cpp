#include "support/graphics_double.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/result.h"

namespace graphics_double {
std::vector<Record> calls;
std::vector<Object> objects;
std::vector<std::string> misuses;
bool recordCalls = true;
uint64_t callCount = 0;
bool refuseNonPositiveWidth = true;
PixelSize backBuffer = {1024, 768};
namespace {
constexpr int kCallKinds = static_cast<int>(Call::Count);
int32_t callsOfKind[kCallKinds];
int32_t everyCallFails[kCallKinds];  // the result of each, 0 for none
struct Failure {
    Call call;
    int32_t nth;
    int32_t result;
};
std::vector<Failure> failures;

// The references on a device besides those of its objects.
struct DeviceHolders {
    const void* device;
    int32_t others;
    int32_t panel;
};
std::vector<DeviceHolders> deviceHolders;

DeviceHolders& HoldersOf(const void* device) {
    for (DeviceHolders& holders : deviceHolders)
        if (holders.device == device) return holders;
    deviceHolders.push_back({device, 0, 0});
    return deviceHolders.back();
}

// Indexed by Call, so the order must match the enum. A kind added there without a name here would
// leave a null pointer at the end of the table.
const char* kCallNames[kCallKinds] = {"CreateLine",  "CreateFont", "SetWidth",   "Begin",     "Draw",
                                      "End",         "DrawText",   "Release",    "CreateSprite",
                                      "CreateState", "Capture",    "Restore",    "DrawBands", "SpriteBegin",
                                      "SpriteEnd",   "SpriteText", "Lost",       "Reset"};
// Indexed by Kind, in the enum's order.
const char* kKindNames[] = {"font", "line", "sprite", "state block"};

// Counts the call and answers the failure it was told to give, or 0.
inline int32_t Counted(Call call) {
    ++callCount;
    const int32_t nth = ++callsOfKind[static_cast<int>(call)];
    if (everyCallFails[static_cast<int>(call)]) return everyCallFails[static_cast<int>(call)];
    if (failures.empty()) return 0;
    for (const Failure& failure : failures) {
        if (failure.call == call && failure.nth == nth) return failure.result;
    }
    return 0;
}

// snprintf cuts a text that does not fit the buffer, and still terminates it.
void Misuse(Call call, int32_t number, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s on object %d: %s", kCallNames[static_cast<int>(call)], number, what);
    misuses.push_back(text);
}

// The object a call is made on, checked to be alive and of the right kind.
Object* Target(Call call, const void* handle, Kind kind) {
    const int32_t number = NumberOf(handle);
    // Number 0 is the null handle; a number above the size was not handed out since the last
    // Reset.
    if (number < 1 || number > static_cast<int32_t>(objects.size())) {
        Misuse(call, number, "no such object");
        return nullptr;
    }
    Object& object = objects[number - 1];
    // A released object or one of the wrong kind is reported but still returned. One call can
    // therefore add two misuses, and SetLineWidth still stores its width.
    if (object.released) Misuse(call, number, "released");
    if (object.kind != kind) {
        const std::string what = std::string("not a ") + kKindNames[static_cast<int>(kind)];
        Misuse(call, number, what.c_str());
    }
    return &object;
}

Record NewRecord(Call call, int32_t object, int32_t result) {
    Record record;
    record.call = call;
    record.object = object;
    record.result = result;
    return record;
}

// Target's silent counterpart for when recording is off: the same bounds, but no misuse text,
// which would allocate.
Object* Find(const void* handle) {
    const int32_t number = NumberOf(handle);
    if (number < 1 || number > static_cast<int32_t>(objects.size())) return nullptr;
    return &objects[number - 1];
}

void Keep(Record&& record) {
    if (recordCalls) calls.push_back(std::move(record));
}

// An object is added only on success, so failed creations use up no number: if the first creation
// fails and the second succeeds, the second object is number 1. This happens with recording off as
// well, since later calls look the object up.
int32_t Create(Call call, GraphicsDevice* device, Kind kind, void** handle) {
    const int32_t result = Counted(call);
    *handle = nullptr;
    if (result == 0) {
        // Growing the vector can move its elements, so an Object pointer from Target or Find must
        // not be kept across a creation. The handle is the size after the push, hence never null.
        objects.push_back({kind, device, 0.0f, false});
        *handle = reinterpret_cast<void*>(static_cast<uintptr_t>(objects.size()));
    }
    return result;
}

// A creation whose arguments are only the device.
int32_t PlainCreate(Call call, GraphicsDevice* device, Kind kind, void** handle) {
    const int32_t result = Create(call, device, kind, handle);
    if (recordCalls) {
        // A failed creation left the handle null, so the record's object is 0, which Describe
        // prints as " failed".
        Record record = NewRecord(call, NumberOf(*handle), result);
        record.device = device;
        Keep(std::move(record));
    }
    return result;
}

// A call on an object that takes no arguments of note.
int32_t ObjectCall(Call call, const void* handle, Kind kind) {
    // A planned failure changes only the result: the handle is still checked and the call still
    // recorded.
    const int32_t result = Counted(call);
    if (!recordCalls) return result;
    // Called only for the misuse it may report; the object itself is not needed.
    Target(call, handle, kind);
    Keep(NewRecord(call, NumberOf(handle), result));
    return result;
}

void Release(const void* handle, Kind kind) {
    // Releasing null is neither counted nor recorded.
    if (!handle) return;
    // The answer is dropped: a release counts as a call, but a failure planned for it has no
    // effect.
    Counted(Call::Release);
    Object* object = recordCalls ? Target(Call::Release, handle, kind) : Find(handle);
    // The object is only marked and keeps its place, so the other numbers stay valid and a later
    // use of this one can be reported.
    if (object) object->released = true;
    if (recordCalls) Keep(NewRecord(Call::Release, NumberOf(handle), 0));
}
}  // namespace

void FailCall(Call call, int32_t nth, int32_t result) { failures.push_back({call, nth, result}); }

// A result of 0 lifts the failure again. SetLineWidth turns any other value into E_FAIL, and the
// text calls turn it into a height of 0.
void FailEveryCall(Call call, int32_t result) { everyCallFails[static_cast<int>(call)] = result; }

void Reset() {
    calls.clear();
    objects.clear();
    misuses.clear();
    failures.clear();
    recordCalls = true;
    callCount = 0;
    refuseNonPositiveWidth = true;
    backBuffer = {1024, 768};
    deviceHolders.clear();
    for (int32_t& count : callsOfKind) count = 0;
    for (int32_t& result : everyCallFails) result = 0;
}

// The counts per kind run on: after three Draws and ClearCalls, the next Draw is still number 4
// for FailCall.
void ClearCalls() { calls.clear(); }

void SetHeldByOthers(const void* device, int32_t references) { HoldersOf(device).others = references; }

int32_t PanelHolds(const void* device) {
    for (const DeviceHolders& holders : deviceHolders)
        if (holders.device == device) return holders.panel;
    return 0;
}

int32_t NumberOf(const void* handle) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(handle)); }

int32_t LiveObjects() {
    int32_t live = 0;
    for (const Object& object : objects) live += object.released ? 0 : 1;
    return live;
}

namespace {
// The attribute lets the compiler check arguments against the format. It sits on a separate
// declaration because GCC does not take it there on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Holds 511 characters and the terminator; anything longer is cut.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string DescribeStroke(const Record& draw) {
    std::string text = Format("%d", draw.object);
    // The point count is shown only when it is not the usual two. A stroke of three points reads
    // "2 count 3 (...)-(...)", with just the first two points, as the record keeps no more.
    if (draw.count != 2) text += Format(" count %u", draw.count);
    text += Format(" (%g,%g)-(%g,%g) 0x%08X", draw.points[0].x, draw.points[0].y, draw.points[1].x,
                   draw.points[1].y, draw.colour);
    return text;
}
}  // namespace

std::string Describe(const Record& r) {
    const char* name = kCallNames[static_cast<int>(r.call)];
    switch (r.call) {
        case Call::CreateLine:
        case Call::CreateFont:
        case Call::CreateSprite:
        case Call::CreateState: {
            std::string text = name;
            if (r.call == Call::CreateFont) {
                const FontDescription& f = r.font;
                text += Format(" %d %u %u %u %d %u %u %u %u \"%s\"", f.height, f.width, f.weight, f.mipLevels,
                               f.italic, f.charSet, f.outputPrecision, f.quality, f.pitchAndFamily,
                               r.faceName.c_str());
            }
            return text + (r.object ? Format(" -> %d", r.object) : std::string(" failed"));
        }
        case Call::SetWidth:
            // E_FAIL and kInvalidCall are both negative as signed numbers, so either adds the
            // suffix: "1 SetWidth 0 failed".
            return Format("%d SetWidth %g%s", r.object, r.width, r.result < 0 ? " failed" : "");
        case Call::Draw:
            return DescribeStroke(r);
        case Call::DrawText:
            return Format("%d DrawText \"%s\" %d (%d,%d,%d,%d) %u 0x%08X", r.object, r.text.c_str(), r.textCount,
                          r.box.left, r.box.top, r.box.right, r.box.bottom, r.format, r.colour);
        case Call::SpriteText:
            return Format("%d SpriteText %d \"%s\" %d (%d,%d,%d,%d) %u 0x%08X", r.object, r.sprite, r.text.c_str(),
                          r.textCount, r.box.left, r.box.top, r.box.right, r.box.bottom, r.format, r.colour);
        case Call::DrawBands: {
            std::string text = Format("DrawBands %zu vertices:", r.vertices.size());
            // Six vertices make one band, of which the first three corners and the first colour
            // are printed; 12 vertices give two groups. The count must be a multiple of six, since
            // each step reads three vertices from i on.
            for (size_t i = 0; i < r.vertices.size(); i += 6) {
                const BandVertex* v = &r.vertices[i];
                text += Format(" (%g,%g)-(%g,%g)-(%g,%g) 0x%08X", v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y,
                               v[0].colour);
            }
            return text;
        }
        default:
            return Format("%d %s", r.object, name);
    }
}

// Creations, widths, releases and device loss or reset are left out, so the log shows only what
// concerns drawing.
std::string DrawingLog() {
    std::string log;
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call call = calls[i].call;
        if (call == Call::DrawText || call == Call::SpriteText || call == Call::DrawBands) {
            log += Describe(calls[i]) + "\n";
        } else if (call == Call::Capture || call == Call::Restore || call == Call::SpriteBegin ||
                   call == Call::SpriteEnd) {
            log += Describe(calls[i]) + "\n";
        } else if (call == Call::Begin) {
            // The size test comes first and guards the two look-aheads. All three calls must be on
            // the same line object.
            const bool whole = i + 2 < calls.size() && calls[i + 1].call == Call::Draw &&
                               calls[i + 2].call == Call::End && calls[i + 1].object == calls[i].object &&
                               calls[i + 2].object == calls[i].object;
            // Only the Begin is used up here, so what follows is judged by itself: Begin, Draw,
            // Draw, End gives four broken lines.
            if (!whole) {
                log += "broken stroke at " + Describe(calls[i]) + "\n";
                continue;
            }
            log += DescribeStroke(calls[i + 1]) + "\n";
            // Skips the Draw and the End; the loop's own step passes the Begin.
            i += 2;
        } else if (call == Call::Draw || call == Call::End) {
            log += "broken stroke at " + Describe(calls[i]) + "\n";
        }
    }
    return log;
}

}  // namespace graphics_double

using namespace graphics_double;

int32_t BackBufferSize(GraphicsDevice* device, PixelSize* size) {
    if (backBuffer.width == 0 && backBuffer.height == 0) return InvalidCall;
    *size = backBuffer;
    return 0;
}

int32_t CreateLineDrawer(GraphicsDevice* device, GraphicsLine** line) {
    // A separate void pointer is needed because a GraphicsLine** does not convert to void**.
    void* handle = nullptr;
    const int32_t result = PlainCreate(Call::CreateLine, device, Kind::Line, &handle);
    *line = static_cast<GraphicsLine*>(handle);
    return result;
}

// Builds its own record instead of using PlainCreate, because the description has to be kept too.
int32_t CreatePanelFont(GraphicsDevice* device, const FontDescription& description, GraphicsFont** font) {
    void* handle = nullptr;
    const int32_t result = Create(Call::CreateFont, device, Kind::Font, &handle);
    *font = static_cast<GraphicsFont*>(handle);
    if (recordCalls) {
        Record record = NewRecord(Call::CreateFont, NumberOf(handle), result);
        record.device = device;
        record.font = description;
        // The name is copied as text, so the record does not depend on how long the caller's
        // string lives.
        record.faceName = description.faceName ? description.faceName : "(null)";
        record.font.faceName = nullptr;
        Keep(std::move(record));
    }
    return result;
}

int32_t SetLineWidth(GraphicsLine* line, float width) {
    const bool fails = Counted(Call::SetWidth) != 0;
    Object* object = recordCalls ? Target(Call::SetWidth, line, Kind::Line) : Find(line);
    int32_t result = fails ? E_FAIL : 0;
    if (!fails && refuseNonPositiveWidth && !(width > 0)) result = InvalidCall;
    if (result == 0 && object) object->width = width;
    if (recordCalls) {
        Record record = NewRecord(Call::SetWidth, NumberOf(line), result);
        record.width = width;
        Keep(std::move(record));
    }
    return result;
}

int32_t BeginLine(GraphicsLine* line) { return ObjectCall(Call::Begin, line, Kind::Line); }

int32_t DrawLine(GraphicsLine* line, const Point2* points, uint32_t count, uint32_t colour) {
    const int32_t result = Counted(Call::Draw);
    if (!recordCalls) return result;
    Target(Call::Draw, line, Kind::Line);
    Record record = NewRecord(Call::Draw, NumberOf(line), result);
    record.count = count;
    // The record has room for two points. With a count of 1 the second stays (0,0).
    for (uint32_t i = 0; i < count && i < 2; ++i) record.points[i] = points[i];
    record.colour = colour;
    Keep(std::move(record));
    return result;
}

int32_t EndLine(GraphicsLine* line) { return ObjectCall(Call::End, line, Kind::Line); }

namespace {
// DrawTextA answers with the height of the text, 0 when nothing was drawn.
void MarkDrawn(GraphicsFont* font) {
    if (Object* object = Find(font)) object->drewText = true;
}

int32_t TextCall(Call call, GraphicsFont* font, GraphicsSprite* sprite, const char* text, int32_t count,
                 const PixelBox& box, uint32_t format, uint32_t colour) {
    MarkDrawn(font);
    const int32_t result = Counted(call) != 0 ? 0 : box.bottom - box.top;
    if (!recordCalls) return result;
    Target(call, font, Kind::Font);
    if (call == Call::SpriteText) Target(call, sprite, Kind::Sprite);
    Record record = NewRecord(call, NumberOf(font), result);
    record.sprite = NumberOf(sprite);
    record.text = text ? text : "(null)";
    record.textCount = count;
    record.box = box;
    record.format = format;
    record.colour = colour;
    Keep(std::move(record));
    return result;
}
}  // namespace

int32_t DrawFontText(GraphicsFont* font, const char* text, int32_t count, const PixelBox& box, uint32_t format,
                     uint32_t colour) {
    if (!recordCalls) {
        MarkDrawn(font);
        return Counted(Call::DrawText) != 0 ? 0 : box.bottom - box.top;
    }
    return TextCall(Call::DrawText, font, nullptr, text, count, box, format, colour);
}

void ReleaseFont(GraphicsFont* font) { Release(font, Kind::Font); }

void ReleaseLine(GraphicsLine* line) { Release(line, Kind::Line); }

int32_t CreateTextSprite(GraphicsDevice* device, GraphicsSprite** sprite) {
    void* handle = nullptr;
    const int32_t result = PlainCreate(Call::CreateSprite, device, Kind::Sprite, &handle);
    *sprite = static_cast<GraphicsSprite*>(handle);
    return result;
}

int32_t CreateSavedState(GraphicsDevice* device, GraphicsStateBlock** state) {
    void* handle = nullptr;
    const int32_t result = PlainCreate(Call::CreateState, device, Kind::State, &handle);
    *state = static_cast<GraphicsStateBlock*>(handle);
    return result;
}

int32_t CaptureSavedState(GraphicsStateBlock* state) { return ObjectCall(Call::Capture, state, Kind::State); }

int32_t RestoreSavedState(GraphicsStateBlock* state) { return ObjectCall(Call::Restore, state, Kind::State); }

int32_t DrawBands(GraphicsDevice* device, const BandVertex* vertices, uint32_t count) {
    const int32_t result = Counted(Call::DrawBands);
    if (!recordCalls) return result;
    // Made on the device and not on a numbered object, hence 0 and no Target check.
    Record record = NewRecord(Call::DrawBands, 0, result);
    record.device = device;
    // Copies the vertices, so the caller may reuse its buffer. The count is of vertices, not
    // bands.
    record.vertices.assign(vertices, vertices + count);
    Keep(std::move(record));
    return result;
}

int32_t BeginSpriteBatch(GraphicsSprite* sprite) { return ObjectCall(Call::SpriteBegin, sprite, Kind::Sprite); }

int32_t EndSpriteBatch(GraphicsSprite* sprite) { return ObjectCall(Call::SpriteEnd, sprite, Kind::Sprite); }

int32_t DrawSpriteText(GraphicsFont* font, GraphicsSprite* sprite, const char* text, int32_t count,
                       const PixelBox& box, uint32_t format, uint32_t colour) {
    return TextCall(Call::SpriteText, font, sprite, text, count, box, format, colour);
}

namespace {
// A null handle is answered with 0, uncounted and without a misuse, unlike in ObjectCall.
int32_t Tell(Call call, const void* handle, Kind kind) { return handle ? ObjectCall(call, handle, kind) : 0; }
}  // namespace

// Fonts, lines and sprites share the counts for Lost and Reset: if a font and then a line are told
// of the loss, FailCall(Call::Lost, 2) strikes the line.
int32_t FontDeviceLost(GraphicsFont* font) { return Tell(Call::Lost, font, Kind::Font); }
int32_t FontDeviceReset(GraphicsFont* font) { return Tell(Call::Reset, font, Kind::Font); }
int32_t LineDeviceLost(GraphicsLine* line) { return Tell(Call::Lost, line, Kind::Line); }
int32_t LineDeviceReset(GraphicsLine* line) { return Tell(Call::Reset, line, Kind::Line); }
int32_t SpriteDeviceLost(GraphicsSprite* sprite) { return Tell(Call::Lost, sprite, Kind::Sprite); }
int32_t SpriteDeviceReset(GraphicsSprite* sprite) { return Tell(Call::Reset, sprite, Kind::Sprite); }

void ReleaseSprite(GraphicsSprite* sprite) { Release(sprite, Kind::Sprite); }

void ReleaseSavedState(GraphicsStateBlock* state) { Release(state, Kind::State); }

uint32_t DeviceReferences(GraphicsDevice* device) {
    int32_t references = 0;
    for (const Object& object : objects) {
        if (object.released || object.device != device) continue;
        references += object.drewText ? 2 : 1;
    }
    for (const DeviceHolders& holders : deviceHolders)
        if (holders.device == device) references += holders.others + holders.panel;
    return static_cast<uint32_t>(references);
}

void HoldDevice(GraphicsDevice* device) { ++HoldersOf(device).panel; }

void LetGoOfDevice(GraphicsDevice* device) {
    DeviceHolders& holders = HoldersOf(device);
    if (holders.panel <= 0) {
        misuses.push_back("LetGoOfDevice without a hold");
        return;
    }
    --holders.panel;
}

