#include "Messages.h"

#include "ModelFile.h"

#include <atomic>
#include <charconv>
#include <iostream>
#include <new>
#include <string_view>

namespace {

std::atomic<MessageFormat> chosenFormat{MessageFormat::GNU};

// Reads "line L, column C: " at the start of text into place; false, with text as it was, when it is
// not there.
bool readPosition(std::string_view& text, FaultPlace& place) {
    // Parsing works on a copy, and text is assigned only once the whole position has matched.
    std::string_view rest = text;
    auto number = [&rest](std::string_view before, std::size_t& value) {
        if (!rest.starts_with(before)) return false;
        rest.remove_prefix(before.size());
        // from_chars takes no sign or leading space for an unsigned type, and a number too large
        // for it sets ec, so such text counts as no position.
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        if (ec != std::errc() || end == rest.data()) return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return true;
    };
    if (!number("line ", place.line) || !number(", column ", place.column) || !rest.starts_with(": ")) return false;
    rest.remove_prefix(2);
    text = rest;
    return true;
}

// line with each line break in it written as an escape: a message is one line, whatever the values
// it names (a path may hold a line break), so that none of them starts a line that a build reads.
std::string oneLine(std::string line) {
    for (std::size_t at = 0; (at = line.find_first_of("\r\n", at)) != std::string::npos; at += 2)
        line.replace(at, 1, line[at] == '\n' ? "\\n" : "\\r");
    return line;
}

}  // namespace

const char* faultCode(Fault fault) {
    switch (fault) {
        case Fault::Generation: return "WG1001";
        case Fault::Model: return "WG2001";
        case Fault::ModelJson: return "WG2002";
        case Fault::ModelUnreadable: return "WG2003";
        case Fault::UnknownTable: return "WG2004";
        case Fault::ModelWarning: return "WG2005";
        case Fault::Usage: return "WG3001";
        case Fault::Output: return "WG4001";
        case Fault::Interrupted: return "WG5001";
        case Fault::MissingFile: return "WG6001";
        case Fault::StaleFile: return "WG6002";
        case Fault::ExtraFile: return "WG6003";
        case Fault::KeptFile: return "WG6004";
        case Fault::IgnoredManifest: return "WG6005";
        case Fault::Internal: break;
    }
    return "WG9001";
}

void setMessageFormat(MessageFormat format) { chosenFormat = format; }

MessageFormat messageFormat() { return chosenFormat; }

std::string faultLine(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text,
                      Severity severity) {
    const std::string kind = severity == Severity::Error ? "error" : "warning";
    const std::string& placedText = text.empty() ? message : text;
    const bool placed = !place.file.empty() && place.line > 0;
    if (messageFormat() == MessageFormat::GNU) {
        if (!placed) return oneLine("wrapgen: " + kind + ": " + message);
        return oneLine(place.file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " + kind +
                       ": " + placedText);
    }
    // MSBuild reads "ORIGIN: error CODE: TEXT", the origin a file with "(line,column)" after it, or a
    // tool's name followed by a space.
    std::string origin = place.file.empty() ? "wrapgen " : place.file + " ";
    if (placed) origin = place.file + "(" + std::to_string(place.line) + "," + std::to_string(place.column) + ")";
    return oneLine(origin + ": " + kind + " " + faultCode(fault) + ": " + placedText);
}

void printFault(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text,
                Severity severity) {
    std::cerr << faultLine(fault, message, place, text, severity) << '\n';
}

std::string describeException(const std::exception_ptr& thrown, const std::string& doing) {
    const std::string before = doing.empty() ? "" : doing + ": ";
    try {
        std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return before + e.what();
    } catch (...) {
        return before + "an unknown exception";
    }
}

void printNote(const std::string& text) { std::cerr << oneLine("wrapgen: " + text) << '\n'; }

namespace {

// Prints a message of the loader ("PATH: line L, column C: /pointer: text", "PATH: parse error at
// line L, column C: text", "PATH: cannot read: reason") at its place.
void printModelMessage(Fault fault, const std::string& message, const std::string& modelPath, Severity severity) {
    std::string_view rest = message;
    std::string text;
    FaultPlace place{modelPath};
    const std::string prefix = modelPath + ": ";
    if (rest.starts_with(prefix)) {
        rest.remove_prefix(prefix.size());
        std::string_view parseError = rest;
        constexpr std::string_view kParseErrorAt = "parse error at ";
        if (parseError.starts_with(kParseErrorAt)) {
            parseError.remove_prefix(kParseErrorAt.size());
            if (readPosition(parseError, place)) rest = parseError;
            text = "parse error: ";
        } else {
            readPosition(rest, place);
        }
    }
    if (place.line == 0) text.clear();
    text += rest;
    printFault(fault, message, place, text, severity);
}

}  // namespace

void printModelRefusal(const VantrelSpace::ResultMsg& refusal, const std::string& modelPath) {
    using namespace VantrelSpace;
    const Fault fault = refusal.rCode == MODEL_FILE_INVALID  ? Fault::Model
                        : refusal.rCode == MODEL_FILE_NOT_JSON ? Fault::ModelJson
                                                               : Fault::ModelUnreadable;
    printModelMessage(fault, refusal.rMsg, modelPath, Severity::Error);
}

void printModelWarning(const std::string& warning, const std::string& modelPath) {
    printModelMessage(Fault::ModelWarning, warning, modelPath, Severity::Warning);
}
