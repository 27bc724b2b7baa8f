// Whole-file reads refuse what is not a regular file, by name, instead of
// hanging on a FIFO or reading /dev/zero until memory runs out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"
#include "platform/os/text_list.h"
#include "temp_folder.h"

namespace {

// What the reader says about path; empty when it read without an error.
std::string ReadError(const std::string& path, std::size_t maxBytes = os::kMaxDataFileBytes) {
  std::string bytes;
  try {
    os::ReadWholeFile(path, bytes, maxBytes);
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

TEST(FileRead, RefusesWhatIsNotARegularFileNamingIt) {
  TempFolder dir;
  dir.MakeFolder("folder.ini");
  ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.dds");
  std::filesystem::create_symlink("/dev/null", dir / "null.txt");
  for (const char* name : {"folder.ini", "fifo.txt", "zero.dds", "null.txt"}) {
    SCOPED_TRACE(name);
    const std::string error = ReadError(dir / name);
    EXPECT_NE(error.find(dir / name), std::string::npos) << error;
    EXPECT_NE(error.find("in the place of a file"), std::string::npos) << error;
  }
  // The loaders built on it say the same.
  EXPECT_THROW(os::TextList::LoadFromFile(dir / "fifo.txt"), GameError);
  EXPECT_THROW(os::IniFile(dir / "zero.dds"), GameError);
}

TEST(FileRead, MissingIsNotAnErrorAndSizesAreBounded) {
  TempFolder dir;
  std::string bytes = "left over";
  EXPECT_FALSE(os::ReadWholeFile(dir / "missing", bytes));
  EXPECT_TRUE(bytes.empty());
  dir.Write("ten.bin", "0123456789");
  EXPECT_EQ(ReadError(dir / "ten.bin", 10), "");
  EXPECT_NE(ReadError(dir / "ten.bin", 9).find("too large"), std::string::npos);
  try {
    os::ReadExistingFile(dir / "missing", "texture file");
    ADD_FAILURE() << "read";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("texture file does not exist"), std::string::npos) << e.what();
  }
}

}  // namespace
