#pragma once

// The wording of the generator's refusal of one of a table's interfaces, "interface NAME: why", which
// the tool reads back to place the refusal at that interface in the model file: both sides spell it
// through these two functions.

#include <string>
#include <string_view>

inline constexpr std::string_view kInterfaceRefusalStart = "interface ";

// "interface NAME: why".
inline std::string interfaceRefusal(std::string_view name, std::string_view why) {
    std::string message(kInterfaceRefusalStart);
    message += name;
    message += ": ";
    message += why;
    return message;
}

// The NAME of a message in the form above; empty when the message is in another form.
inline std::string refusedInterface(std::string_view message) {
    if (!message.starts_with(kInterfaceRefusalStart)) return {};
    const std::size_t end = message.find(':', kInterfaceRefusalStart.size());
    if (end == std::string_view::npos) return {};
    return std::string(message.substr(kInterfaceRefusalStart.size(), end - kInterfaceRefusalStart.size()));
}
