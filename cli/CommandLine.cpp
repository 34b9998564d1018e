#include "CommandLine.h"

#include "Digits.h"
#include "Spelling.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <string_view>

namespace {

constexpr std::size_t kWidth = 80;       // of a line of the help text, at most
constexpr std::size_t kTextColumn = 22;  // where the description of an option starts

bool takesValue(const OptionText& option) { return !option.value.empty(); }

// "--model", the name that messages use.
const std::string& mainName(const OptionText& option) { return option.names.back(); }

// "--model FILE"
std::string withValue(const OptionText& option) {
    return takesValue(option) ? mainName(option) + " " + option.value : mainName(option);
}

// text broken into lines of at most kWidth characters at its spaces, starting in column `from` of
// the current line; the lines after the first are indented to `indent`. A word longer than a line
// stays whole.
std::string wrapped(std::string_view text, std::size_t from, std::size_t indent) {
    std::string lines;
    std::size_t column = from;
    bool lineEmpty = true;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            lines += '\n';
            lines.append(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
        lineEmpty = false;
    }
    return lines;
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The options that a word naming none may have been meant as: those that the word, without its
// dashes, is the beginning of (-m, --mod), else those nearest to it by a typing slip or two
// (--modle, --ouput, --scaffold-namespce), else those that the word begins with (--output for
// --out). A slip comes before the last, as one option's name may begin another's (--scaffold).
std::vector<const OptionText*> meantBy(const std::vector<OptionText>& options, std::string_view word) {
    std::vector<const OptionText*> meant;
    const std::size_t start = word.find_first_not_of('-');
    if (start == std::string_view::npos) return meant;
    const std::string typed = lowered(word.substr(start));
    std::vector<std::string_view> names;  // without their dashes
    std::vector<const OptionText*> owners;
    for (const OptionText& option : options)
        for (const std::string& longName : option.names)
            if (longName.starts_with("--")) {
                names.push_back(std::string_view(longName).substr(2));
                owners.push_back(&option);
            }
    auto add = [&meant](const OptionText* option) {
        if (std::find(meant.begin(), meant.end(), option) == meant.end()) meant.push_back(option);
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].starts_with(typed)) add(owners[i]);
    if (!meant.empty()) return meant;
    for (const std::string_view name : VantrelSpace::spelling::likelyMeant(typed, names))
        add(owners[static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin())]);
    if (!meant.empty()) return meant;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() >= 3 && std::string_view(typed).starts_with(names[i])) add(owners[i]);
    return meant;
}

std::string unknownOption(const std::vector<OptionText>& options, std::string_view word) {
    const std::vector<const OptionText*> meant = meantBy(options, word);
    std::string message = "unknown option " + std::string(word);
    if (meant.empty()) return message + "; wrapgen --help lists the options";
    std::vector<std::string> names;
    for (const OptionText* option : meant) names.push_back(mainName(*option));
    return message + "; " + VantrelSpace::spelling::didYouMean(names);
}

const OptionText* optionNamed(const std::vector<OptionText>& options, std::string_view name) {
    for (const OptionText& option : options)
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    return nullptr;
}

}  // namespace

std::string quotedValue(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string helpText(const std::string& program, const std::string& description,
                     const std::vector<OptionText>& options, const std::string& footer) {
    std::string usage = "Usage: " + program;
    for (const OptionText& option : options)
        if (option.required) {
            usage += ' ';
            usage += withValue(option);
        }
    std::string help = usage + " [OPTION]...\n";
    if (!description.empty()) help += wrapped(description, 0, 0) + "\n";

    help += "\nOptions:\n";
    for (const OptionText& option : options) {
        std::string shown = "  ";
        for (const std::string& name : option.names) shown += (shown.size() > 2 ? ", " : "") + name;
        if (takesValue(option)) shown += " " + option.value;
        // A long name gets its description on the next line.
        if (shown.size() + 2 > kTextColumn) shown += "\n" + std::string(kTextColumn, ' ');
        else shown += std::string(kTextColumn - shown.size(), ' ');
        help += shown + wrapped(option.description, kTextColumn, kTextColumn) + "\n";
    }
    if (!footer.empty()) help += "\n" + footer + "\n";
    return help;
}

std::optional<std::string> firstWordFault(const std::vector<OptionText>& options, const std::vector<std::string>& words) {
    std::vector<const OptionText*> given;
    const OptionText* lastValued = nullptr;  // the option that took the word before, if any
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The tool takes no operands: "--", which would begin them, is one of these words too.
        if (word.size() < 2 || word[0] != '-' || word == "--") {
            std::string message = "unexpected argument " + quotedValue(word);
            if (lastValued && lastValued->repeatable)
                return message + "; give " + mainName(*lastValued) + " once for each " + lastValued->value;
            return message + "; wrapgen --help lists the options";
        }
        const std::size_t equals = word.find('=');
        const std::string_view name = std::string_view(word).substr(0, equals);
        const OptionText* option = optionNamed(options, name);
        if (!option) return unknownOption(options, name);
        if (!option->repeatable && takesValue(*option) &&
            std::find(given.begin(), given.end(), option) != given.end())
            return mainName(*option) + " is given more than once";
        given.push_back(option);
        lastValued = nullptr;
        if (!takesValue(*option)) {
            if (equals != std::string::npos) return mainName(*option) + " takes no value";
            continue;
        }
        // "--model --out DIR" lacks the model's value, whatever CLI11 would make of it; "--model=" too.
        const bool inline_ = equals != std::string::npos;
        if (inline_ ? equals + 1 == word.size() : i + 1 == words.size() || optionNamed(options, words[i + 1]))
            return mainName(*option) + " needs a value: " + option->value;
        if (!inline_) ++i;
        lastValued = option;
    }
    return std::nullopt;
}

ValueCheck wholeNumberFromTo(unsigned low, unsigned high) {
    return [low, high](std::string& text) {
        unsigned value = 0;
        const char* end = text.data() + text.size();
        const std::from_chars_result read = std::from_chars(text.data(), end, value);
        if (allDigits(text) && read.ec == std::errc() && read.ptr == end && value >= low && value <= high) {
            text = std::to_string(value);  // CLI11 would read a leading 0 as octal
            return std::string();
        }
        return quotedValue(text) + " is not a number from " + std::to_string(low) + " to " + std::to_string(high);
    };
}

ValueCheck oneOf(const std::vector<std::string>& choices) {
    return [choices](std::string& text) {
        if (std::find(choices.begin(), choices.end(), text) != choices.end()) return std::string();
        std::string listed;
        for (std::size_t i = 0; i < choices.size(); ++i)
            listed += (i == 0 ? "" : i + 1 == choices.size() ? " nor " : ", ") + choices[i];
        return quotedValue(text) + " is neither " + listed;
    };
}
