// Holds the toolkit's messages while the application object is being made.
// Where no display can be opened the toolkit logs a few lines and aborts;
// while held, that ends instead in one line of ours on standard error and exit
// status 1. Once the application stands, the held messages go out as usual.
#pragma once

class TStartMessages {
public:
    TStartMessages();
    ~TStartMessages();
    TStartMessages(const TStartMessages&) = delete;
    TStartMessages& operator=(const TStartMessages&) = delete;

    // Puts the previous message handler back and passes it what was held.
    void Release();
};
