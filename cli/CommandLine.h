#pragma once

// What the tool adds to CLI11: a help text in plain words, the faults of the command line named in
// the order the user made them, and value checks whose messages say what the option takes.

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The help text: the usage line with the required options, the app's description, every option
// once with the name of its value and its description, then the footer. No type names, ranges or
// "Excludes" lists: an option's description says what it takes.
std::shared_ptr<CLI::FormatterBase> plainHelpText();

// The first fault among the words of the command line (argv without the program), in their order:
// a word that names no option of the app (with the options it may be a misspelling of), an option
// without its value, a flag given a value, an option of one value given twice, or a word that is
// no option's value. None when each word is an option or an option's value; the values are CLI11's
// to check.
std::optional<std::string> firstWordFault(const CLI::App& app, const std::vector<std::string>& words);

// Value checks for add_option()->check(). A value that fails is reported as
// `--option: "VALUE" is not a number from 1 to 1024`.
CLI::Validator wholeNumberFromTo(unsigned low, unsigned high);
CLI::Validator oneOf(const std::vector<std::string>& choices);
