#pragma once

#include <streambuf>
#include <string>

// While it lives, std::cout writes through it with sys::writeStandardOutput, which sees every failure:
// the first is kept, and nothing more is written after it.
class StandardOutput : public std::streambuf {
public:
    StandardOutput();
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Flushes std::cout; empty when everything written reached standard output, else the reason.
    std::string error();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* _previous;
    std::string _pending;
    std::string _error;
};
