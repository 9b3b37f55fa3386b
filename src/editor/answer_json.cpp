/*
 * Writes the recorded messages and the drawn frame as JSON text. Both functions make one
 * JsonWriter, feed it keys and values in the order they are to appear, with each Begin closed by
 * its End, and return its text. Array elements keep the order of the records.
 */
#include "editor/answer_json.h"

#include "editor/json_writer.h"

namespace {

void Point(JsonWriter& json, const Point2& point) { json.BeginArray().Float(point.x).Float(point.y).EndArray(); }

// The four numbers are edges, not an origin with a size, and the array has no keys, so its reader
// depends on this order.
void Box(JsonWriter& json, const PixelBox& box) {
    json.BeginArray().Integer(box.left).Integer(box.top).Integer(box.right).Integer(box.bottom).EndArray();
}

}  // namespace

std::string MessagesJson(const std::vector<web_platform::Message>& messages) {
    JsonWriter json;
    json.BeginArray();
    for (const web_platform::Message& message : messages) {
        json.BeginObject();
        // A message need not belong to a line of the file; the value is then null.
        json.Key("line").LineNumber(message.line);
        json.Key("title").Bytes(message.title.data(), message.title.size());
        json.Key("text").Bytes(message.text.data(), message.text.size());
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}

std::string FrameJson(const std::vector<web_platform::DrawnStroke>& strokes,
                      const std::vector<web_platform::DrawnText>& texts, const web_platform::FontRecord& font) {
    JsonWriter json;
    json.BeginObject().Key("strokes").BeginArray();
    for (const web_platform::DrawnStroke& stroke : strokes) {
        json.BeginObject();
        json.Key("from");
        Point(json, stroke.from);
        json.Key("to");
        Point(json, stroke.to);
        json.Key("width").Float(stroke.width);
        json.Key("colour").Integer(stroke.colour);
        json.EndObject();
    }
    json.EndArray().Key("texts").BeginArray();
    for (const web_platform::DrawnText& text : texts) {
        json.BeginObject();
        json.Key("text").String(text.text);
        json.Key("box");
        Box(json, text.box);
        json.Key("format").Integer(text.format);
        json.Key("colour").Integer(text.colour);
        json.EndObject();
    }
    json.EndArray().Key("font");
    // The key is already written, so both branches must give it a value; null stands for a font
    // not made.
    if (font.made) {
        json.BeginObject();
        json.Key("face").Bytes(font.faceName.data(), font.faceName.size());
        json.Key("height").Integer(font.height);
        json.Key("weight").Integer(font.weight);
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
    return json.Text();
}
