#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace VQ::GP::testing {

// A temporary folder for container files, which make_container.py writes
// from JSON descriptions (see the script for the keys).
class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vq-gp-container-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Writes container `name` (and its part files); returns its path.
    std::string writeContainer(const std::string& name, const std::string& description) const
    {
        const std::string command = std::string(VQ_PYTHON3) + " " + VQ_MAKE_CONTAINER + " " + path(name);
        FILE* script = popen(command.c_str(), "w");
        EXPECT_NE(script, nullptr);
        if (script) {
            std::fputs(description.c_str(), script);
            EXPECT_EQ(pclose(script), 0) << description;
        }
        return path(name);
    }

    std::string writeFile(const std::string& name, const std::string& contents) const
    {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }

    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
};

}  // namespace VQ::GP::testing
