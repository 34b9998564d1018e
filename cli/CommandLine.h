#pragma once

// The tool's command line in plain words: its help text, the faults of its words named in the
// order the user made them, and value checks whose messages say what an option takes. Free of the
// option parser (cli/Options.cpp hands its options over), which is slow to compile.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the help text and the check of the words need to know of an option.
struct OptionText {
    std::vector<std::string> names;  // "-h", "--help"; the last one is the one that messages use
    std::string value;               // the name of its value, "FILE"; empty for a flag
    bool repeatable = false;         // given once for each of several values
    bool required = false;
    std::string description;
};

// The help text: the usage line with the required options, the description, every option once
// with the name of its value and its description, then the footer as it is. No type names,
// ranges or lists of options excluded: an option's description says what it takes.
std::string helpText(const std::string& program, const std::string& description,
                     const std::vector<OptionText>& options, const std::string& footer);

// The first fault among the words of the command line (argv without the program), in their order:
// a word that names no option (with the options it may be a misspelling of), an option without
// its value, a flag given a value, an option of one value given twice, or a word that is no
// option's value. None when each word is an option or an option's value; the values are the
// parser's to check.
std::optional<std::string> firstWordFault(const std::vector<OptionText>& options, const std::vector<std::string>& words);

// text in double quotes, as a message names a value of the user's: a line break and every other
// control character in it written as an escape (\n, \r, \t, \x1b), so that no value starts a line
// of its own in a message. Quotation marks and backslashes stay as they are (a Windows path reads
// as it was typed).
std::string quotedValue(std::string_view text);

// Value checks: empty when the value is good (which they may rewrite), else what is wrong with it,
// for "--option: " to go before: "\"two\" is not a number from 1 to 1024".
using ValueCheck = std::function<std::string(std::string&)>;
ValueCheck wholeNumberFromTo(unsigned low, unsigned high);
ValueCheck oneOf(const std::vector<std::string>& choices);
