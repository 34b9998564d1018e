#include "Messages.h"

#include "ModelFile.h"

#include <atomic>
#include <charconv>
#include <iostream>
#include <string_view>

namespace {

std::atomic<MessageFormat> chosenFormat{MessageFormat::Plain};

// Reads "line L, column C: " at the start of text into place; false, with text as it was, when it is
// not there.
bool readPosition(std::string_view& text, FaultPlace& place) {
    std::string_view rest = text;
    auto number = [&rest](std::string_view before, std::size_t& value) {
        if (!rest.starts_with(before)) return false;
        rest.remove_prefix(before.size());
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

}  // namespace

const char* faultCode(Fault fault) {
    switch (fault) {
        case Fault::Generation: return "WG1001";
        case Fault::Model: return "WG2001";
        case Fault::ModelJson: return "WG2002";
        case Fault::ModelUnreadable: return "WG2003";
        case Fault::UnknownTable: return "WG2004";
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

namespace {

// severity is "error" or "warning".
std::string diagnosticLine(const char* severity, Fault fault, const std::string& message, const FaultPlace& place,
                           const std::string& text) {
    if (messageFormat() == MessageFormat::Plain) return std::string("wrapgen: ") + severity + ": " + message;
    // MSBuild reads "ORIGIN: error CODE: TEXT", the origin a file with "(line,column)" after it, or a
    // tool's name followed by a space.
    std::string origin = place.file.empty() ? "wrapgen " : place.file + " ";
    if (!place.file.empty() && place.line > 0)
        origin = place.file + "(" + std::to_string(place.line) + "," + std::to_string(place.column) + ")";
    return origin + ": " + severity + " " + faultCode(fault) + ": " + (text.empty() ? message : text);
}

}  // namespace

std::string faultLine(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text) {
    return diagnosticLine("error", fault, message, place, text);
}

std::string warningLine(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text) {
    return diagnosticLine("warning", fault, message, place, text);
}

void printWarning(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text) {
    std::cerr << warningLine(fault, message, place, text) << '\n';
}

void printFault(Fault fault, const std::string& message, const FaultPlace& place, const std::string& text) {
    std::cerr << faultLine(fault, message, place, text) << '\n';
}

void printModelRefusal(const VantrelSpace::ResultMsg& refusal, const std::string& modelPath) {
    using namespace VantrelSpace;
    const Fault fault = refusal.rCode == MODEL_FILE_INVALID  ? Fault::Model
                        : refusal.rCode == MODEL_FILE_NOT_JSON ? Fault::ModelJson
                                                               : Fault::ModelUnreadable;
    // "PATH: line L, column C: /pointer: text", "PATH: parse error at line L, column C: text",
    // "PATH: cannot read: reason".
    std::string_view rest = refusal.rMsg;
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
    printFault(fault, refusal.rMsg, place, text);
}
