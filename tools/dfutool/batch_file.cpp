#include "dfutool/batch_file.hpp"

#include "toolcli/input_file.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace dfutool {

namespace {

constexpr std::size_t kMaxTokens = 9;

// Blanks and tabs separate the tokens; a carriage return of a DOS line end
// counts as a blank.
std::vector<std::string> tokens(std::string const& line)
{
    std::vector<std::string> words;
    std::size_t start = line.find_first_not_of(" \t\r");
    while (start != std::string::npos) {
        const std::size_t end = line.find_first_of(" \t\r", start);
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \t\r", end);
    }
    return words;
}

void show(std::vector<std::string> const& words, bool valid)
{
    std::cerr << (valid ? "  " : "-> ERROR: '");
    for (auto const& word : words)
        std::cout << ' ' << word;
    std::cout.flush();
    if (!valid)
        std::cerr << "' is not a valid command line!" << std::endl;
    std::cout << std::endl;
}

// After the last line: a file that failed while read, or that holds no
// operation, would run nothing and pass for done.
bool finishBatch(Options& options, std::istream const& in)
{
    if (in.bad()) {
        std::cerr << "-> ERROR: failed to read '" << options.path << "'." << std::endl;
        return false;
    }
    if (options.batch.empty()) {
        std::cerr << "-> ERROR: '" << options.path << "' holds no operation." << std::endl;
        return false;
    }
    options.batch.emplace_back();
    return true;
}

}  // namespace

SplitResult splitBatchLine(Options& line, std::istream& in, bool echo)
{
    std::string text;
    std::vector<std::string> words;
    while (words.empty()) {
        if (!std::getline(in, text))
            return eEndOfFile;
        words = tokens(text);
    }
    if (words.size() > kMaxTokens)
        return eLineInvalid;

    std::vector<char const*> argv = {"batch"};
    for (auto const& word : words)
        argv.push_back(word.c_str());
    const bool valid = parseCommandLine(line, static_cast<int>(argv.size()), argv.data(), true);
    if (echo || !valid)
        show(words, valid);
    return valid ? eLineParsed : eLineInvalid;
}

bool readBatchFile(Options& options, bool echo)
{
    if (!toolcli::checkInputFile(options.path, std::cerr))
        return false;
    std::ifstream in(options.path);
    if (echo)
        std::cerr << "\n-> Using command file '" << options.path << "':" << std::endl;
    for (;;) {
        Options line;
        line.deviceFilter = options.deviceFilter;
        line.serial = options.serial;
        switch (splitBatchLine(line, in, echo)) {
        case eLineInvalid: return false;
        case eEndOfFile: return finishBatch(options, in);
        case eLineParsed: options.batch.push_back(std::move(line)); break;
        }
    }
}

}  // namespace dfutool
