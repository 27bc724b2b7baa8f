/*
 * Gives a test its own empty folder under the system's temp directory and writes data files into
 * it.
 */
#include "rig/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/os/paths.h"

namespace rig {

// Call it only while a test runs: current_test_info() is null otherwise. The process id keeps
// parallel runs apart.
std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto dir = std::filesystem::temp_directory_path() /
                   (prefix + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteTestFile(const std::filesystem::path& folder, const std::string& relative, const std::string& text) {
  const auto full = folder / relative;
  std::filesystem::create_directories(full.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // cache is cleared.
  std::ofstream(full, std::ios::binary) << text;
  os::ClearPathCache();
}

}  // namespace rig
