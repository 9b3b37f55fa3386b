#pragma once
// Captures the message boxes that the code under test shows on this thread:
// each box's text, title and owner are recorded and the box is closed as soon
// as it is set up, so a test goes on as if a player had pressed OK.
#include <functional>
#include <string>
#include <vector>

struct CapturedBox {
    std::string text;
    std::string title;
    void* owner = nullptr;  // the window that owns the box (not compared)
    bool operator==(const CapturedBox& other) const { return text == other.text && title == other.title; }
};

class MessageBoxCapture {
public:
    MessageBoxCapture();   // installs a window hook on the calling thread
    ~MessageBoxCapture();  // removes it
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    const std::vector<CapturedBox>& boxes() const;
    void clear();
    // Runs while each box is open, once it is recorded and before it is
    // closed: what the game's frames or the player could do meanwhile.
    void whileOpen(std::function<void()> action);
};

std::ostream& operator<<(std::ostream& out, const CapturedBox& box);
