/*
 * Checks unpacking of a game archive and removal of the unpacked files, using small archives built
 * in place: a plain text header of a first word, a tag, a count and name and size pairs, then the
 * scrambled bodies end to end. Each unpack test works in a temporary folder of its own and
 * compares status, progress text and folder contents with what it expects. The unpack fills an
 * ArchiveTable, which the removal calls then use to decide what may be deleted, so a test passes
 * the same table to both. The failure tests expect the folder to end up as it was before the
 * unpack. Two test hooks, for the rename and for hard links, stay set between calls and must be
 * reset by the test that sets them.
 */
#include "shell/archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "support/archive_text.h"
#include "support/files.h"

namespace {

using krv_test::InTempDir;
using krv_test::ListDir;
using krv_test::ReadFile;
using krv_test::Scramble;
using krv_test::WriteFile;

// Runs the unpack of data.prs in the working directory and keeps its
// progress lines.
struct Unpacked {
  bool ok;
  std::string progress;
};
// The progress goes to a memory stream, so a test can compare it as one string. The archive name
// and target folder are fixed, so the caller must already be in the folder that holds data.prs.
Unpacked Unpack(shell::ArchiveTable& table) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* progress = open_memstream(&text, &size);
  const bool ok = shell::UnpackArchiveTo("data.prs", ".", table, progress).Ok();
  // Closing the stream brings text and size up to date, so they may be read only after this. The
  // buffer then belongs to the caller and is copied into the result before it is freed.
  std::fclose(progress);
  Unpacked result{ok, std::string(text, size)};
  std::free(text);
  return result;
}

TEST(MatchTag, TheTagAndItsLeadingPartsPass) {
  struct Case {
    const char* word;
    bool passes;
  };
  // The word must be a prefix of the tag, not the other way round: "Ear" passes, while "Early1x"
  // fails for its extra character and "early1" for its case.
  const Case cases[] = {
      {"Early1", true}, {"Early", true},    {"Ear", true},     {"E", true},
      {"Early1!", false}, {"Early1x", false}, {"Early2", false}, {"early1", false},
      {"xEarly1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::MatchTag(c.word, "Early1"), c.passes) << c.word;
}

TEST(UnpackArchive, WritesEachEntryAndReportsProgress) {
  InTempDir here;
  // The single space after the last size separates header and bodies. The first three body bytes
  // go to a.txt; b.bin has size 0 and takes none, but its file is still created.
  WriteFile("data.prs", "pack Early1 2 a.txt 3 b.bin 0 " + Scramble("xyz"));
  shell::ArchiveTable table;
  const Unpacked result = Unpack(table);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(ReadFile("a.txt"), "xyz");
  EXPECT_EQ(ReadFile("b.bin"), "");
  EXPECT_EQ(result.progress,
            "Unpacking a.txt @ 3\n   Complete.\nUnpacking b.bin @ 0\n   Complete.\nAll Complete.\n");
  EXPECT_EQ(table.count, 2);
}

TEST(UnpackArchive, CrLfAfterTheLastSizeShiftsTheBodiesByOne) {
  InTempDir here;
  // The CR is the separator; the LF is taken as the first stored byte.
  WriteFile("data.prs", "pack Early1 2 a.txt 3 b.bin 0\r\n" + Scramble("xyz"));
  shell::ArchiveTable table;
  ASSERT_TRUE(Unpack(table).ok);
  std::string expected(1, static_cast<char>(shell::UnscrambleByte('\n')));
  expected += "xy";
  EXPECT_EQ(ReadFile("a.txt"), expected);
}

TEST(UnpackArchive, AcceptsBoundaryHeaders) {
  struct Case {
    const char* name;
    std::string archive;
    std::vector<std::string> files;
  };
  // Builds the largest accepted header, 96 empty entries named f0 to f95. The space added after
  // the loop is the separator that ends the last size.
  std::string many = "p Early1 96";
  std::vector<std::string> many_files;
  for (int i = 0; i < 96; ++i) {
    many += " f" + std::to_string(i) + " 0";
    many_files.push_back("f" + std::to_string(i));
  }
  many += " ";
  const std::string name39(39, 'n');
  // A word may have up to 39 characters and the count may reach 96; the next test shows 40 and 97
  // refused. Between words a run of white space such as CR LF counts as one gap, unlike after the
  // last size, where just one character is skipped. A size of -5 acts like 0.
  const Case cases[] = {
      {"no entries", "pack Early1 0 ", {}},
      {"a leading part of the tag", "pack Ear 1 a 1 " + Scramble("q"), {"a"}},
      {"words of 39 characters", std::string(39, 'w') + " Early1 1 " + name39 + " 2 " + Scramble("hi"),
       {name39}},
      {"96 entries", many, many_files},
      {"negative size makes an empty file", "pack Early1 1 neg -5 ", {"neg"}},
      {"tabs and line breaks between words", "pack\tEarly1\n1\r\na\t1 " + Scramble("z"), {"a"}},
  };
  for (const Case& c : cases) {
    InTempDir here;
    WriteFile("data.prs", c.archive);
    shell::ArchiveTable table;
    EXPECT_TRUE(Unpack(table).ok) << c.name;
    std::vector<std::string> expected = c.files;
    // The archive itself stays in the folder, so it belongs in the expected list. Sorting is
    // needed because header order is not name order: f10 sorts before f2.
    expected.push_back("data.prs");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListDir("."), expected) << c.name;
  }
}

TEST(UnpackArchive, RefusesBadHeadersWithoutWritingAnything) {
  struct Case {
    const char* name;
    std::string archive;
  };
  std::string too_many = "p Early1 97";
  for (int i = 0; i < 97; ++i) too_many += " f" + std::to_string(i) + " 0";
  too_many += " ";
  // The names cover path parts, special characters and files the game itself needs. Strings with a
  // NUL are built with an explicit length, because a plain C string would end at the NUL and test
  // something else: the tag word would shrink to "Ear", which is accepted. The tag word of 40
  // characters is the 6 of "Early1" plus 34.
  const Case cases[] = {
      {"wrong tag", "pack Early2 1 a 1 " + Scramble("q")},
      {"tag longer than the tag", "pack Early1! 1 a 1 " + Scramble("q")},
      {"ends before the tag", "pack "},
      {"empty archive", ""},
      {"negative count", "pack Early1 -1 a 1 " + Scramble("q")},
      {"count is not a number", "pack Early1 x a 1 " + Scramble("q")},
      {"97 entries", too_many},
      {"first word of 40 characters", std::string(40, 'w') + " Early1 1 a 1 " + Scramble("q")},
      {"tag word of 40 characters", "pack Early1" + std::string(34, 'x') + " 1 a 1 " + Scramble("q")},
      {"name of 40 characters", "pack Early1 1 " + std::string(40, 'n') + " 1 " + Scramble("q")},
      {"name ..", "pack Early1 1 .. 1 " + Scramble("q")},
      {"name .", "pack Early1 1 . 1 " + Scramble("q")},
      {"name with a slash", "pack Early1 1 sub/a 1 " + Scramble("q")},
      {"name climbing out", "pack Early1 1 ../escape 1 " + Scramble("q")},
      {"absolute name", "pack Early1 1 /tmp/escape 1 " + Scramble("q")},
      {"name with a backslash", "pack Early1 1 a\\b 1 " + Scramble("q")},
      {"name with a control character", "pack Early1 1 a\x01" "b 1 " + Scramble("q")},
      {"the archive's own name", "pack Early1 1 data.prs 1 " + Scramble("q")},
      {"the option file's name", "pack Early1 1 option.cfg 1 " + Scramble("q")},
      {"the game's name", "pack Early1 1 project-krv 1 " + Scramble("q")},
      {"the running program's name", "pack Early1 1 " + std::string(program_invocation_short_name) + " 1 " + Scramble("q")},
      {"a NUL byte inside a name", "pack Early1 1 " + std::string("a.txt\0../x", 11) + " 1 " + Scramble("q")},
      {"a NUL byte inside the tag word", "pack " + std::string("Ear\0ly1", 8) + " 1 a 1 " + Scramble("q")},
      {"a NUL byte inside the first word", std::string("pa\0ck", 5) + " Early1 1 a 1 " + Scramble("q")},
      {"header cut short", "pack Early1 3 a 1 b"},
      {"size that overflows", "pack Early1 1 a 99999999999 " + Scramble("q")},
  };
  for (const Case& c : cases) {
    InTempDir here;
    WriteFile("data.prs", c.archive);
    shell::ArchiveTable table;
    const Unpacked result = Unpack(table);
    EXPECT_FALSE(result.ok) << c.name;
    // A count of 0 and an empty progress text show that the refusal comes before the first entry
    // is started, even when the fault lies in a later entry, as in the header that is cut short.
    EXPECT_EQ(table.count, 0) << c.name;
    EXPECT_EQ(result.progress, "") << c.name;
    EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"}) << c.name;
    EXPECT_EQ(ReadFile("data.prs"), c.archive) << c.name;
  }
}

TEST(UnpackArchive, MissingArchiveFails) {
  InTempDir here;
  shell::ArchiveTable table;
  EXPECT_FALSE(shell::UnpackArchiveTo("data.prs", ".", table, nullptr).Ok());
  EXPECT_TRUE(ListDir(".").empty());
}

TEST(UnpackArchive, ArchiveShorterThanItsSizesFailsAndTouchesNoName) {
  InTempDir here;
  // The sizes ask for 2 + 5 = 7 bytes but only 4 follow. Entry a gets its 2, entry b finds 2 of
  // its 5, and the message reports the missing 3.
  WriteFile("data.prs", "pack Early1 2 a 2 b 5 " + Scramble("ab") + Scramble("cd"));
  WriteFile("a", "my own a");
  shell::ArchiveTable table;
  char* text = nullptr;
  size_t size = 0;
  std::FILE* progress = open_memstream(&text, &size);
  // Called directly rather than through Unpack, which keeps only the success flag, because the
  // text of the status is checked below.
  const platform::Status unpacked = shell::UnpackArchiveTo("data.prs", ".", table, progress);
  EXPECT_FALSE(unpacked.Ok());
  std::fclose(progress);
  EXPECT_EQ(std::string(text, size), "Unpacking a @ 2\n   Complete.\nUnpacking b @ 5\n");
  std::free(text);
  EXPECT_EQ(unpacked.Why(), "entry 'b': the archive is cut short 3 bytes before the end of this entry");
  // The bodies read so far never reached their names.
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"a", "data.prs"}));
  EXPECT_EQ(ReadFile("a"), "my own a");
  // The table now lists a, yet the file of that name is the user's own. Removal must go by what
  // was really put in place, not by the names in the header.
  shell::RemoveArchiveFiles(".", table);
  EXPECT_EQ(ReadFile("a"), "my own a");
}

TEST(UnpackArchive, OverwritesFilesOfAnEarlierRun) {
  InTempDir here;
  // The older file is longer than the new body, so a write over it without replacing or truncating
  // would leave a tail behind "new".
  WriteFile("a", "old contents that are longer");
  WriteFile("data.prs", "pack Early1 1 a 3 " + Scramble("new"));
  shell::ArchiveTable table;
  ASSERT_TRUE(Unpack(table).ok);
  EXPECT_EQ(ReadFile("a"), "new");
}

TEST(UnpackArchive, NeverWritesThroughAPlantedLink) {
  krv_test::TempDir outside;
  const std::string victim = outside / "victim";
  WriteFile(victim, "keep me");
  InTempDir here;
  // The entry's name is a symbolic link to a file outside the folder. Opening it for writing in
  // the ordinary way would follow the link and overwrite that file.
  ASSERT_EQ(symlink(victim.c_str(), "a"), 0);
  WriteFile("data.prs", "pack Early1 1 a 3 " + Scramble("bad"));
  shell::ArchiveTable table;
  EXPECT_FALSE(Unpack(table).ok);
  EXPECT_EQ(ReadFile(victim), "keep me");
}

TEST(UnpackArchive, ANamedPipeInTheWayFailsWithoutWaitingForAReader) {
  InTempDir here;
  // Opening a pipe for writing normally blocks until a reader appears, which would hang the test
  // here. The pipe sits at the second entry, so a has already been read when the unpack fails, and
  // a must not remain either.
  ASSERT_EQ(mkfifo("b", 0600), 0);
  WriteFile("data.prs", "pack Early1 2 a 1 b 1 " + Scramble("ab"));
  shell::ArchiveTable table;
  const Unpacked result = Unpack(table);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.progress, "Unpacking a @ 1\n   Complete.\nUnpacking b @ 1\n");
  shell::RemoveArchiveFiles(".", table);
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"b", "data.prs"}));
  EXPECT_TRUE(std::filesystem::is_fifo("b"));
}

TEST(RemoveUnpackedFiles, RemovesNothingBeforeAHeaderWasRead) {
  InTempDir here;
  WriteFile("a", "mine");
  shell::ArchiveTable table;
  shell::RemoveArchiveFiles(".", table);
  EXPECT_EQ(ListDir("."), std::vector<std::string>{"a"});
}

TEST(RemoveUnpackedFiles, AfterAFailureAtTheThirdOfFiveRemovesNothingItDidNotWrite) {
  InTempDir here;
  // c cannot be created: a folder of that name is in the way.
  std::filesystem::create_directory("c");
  WriteFile("a", "an older a");
  WriteFile("e", "an older e");
  // The three kinds of name differ: a replaces an older file, b is new, and e is listed in the
  // header but never reached. After the failure b must be gone, while both older files keep their
  // contents.
  WriteFile("data.prs", "pack Early1 5 a 1 b 1 c 1 d 1 e 1 " + Scramble("abcde"));
  shell::ArchiveTable table;
  const Unpacked result = Unpack(table);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.progress,
            "Unpacking a @ 1\n   Complete.\nUnpacking b @ 1\n   Complete.\nUnpacking c @ 1\n");
  shell::RemoveArchiveFiles(".", table);
  // Everything as it was before: the older a and e, the folder c.
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"a", "c", "data.prs", "e"}));
  EXPECT_EQ(ReadFile("a"), "an older a");
  EXPECT_EQ(ReadFile("e"), "an older e");
}

// The rename of the third entry fails, as on a full or failing disk.
int g_renames = 0;
// Stands in for the step that puts an entry at its name. It counts its calls and commits every one
// but the third, which it abandons and reports as failed. The counter must be set to 0 before each
// unpack, or the third call would not come round again.
platform::Status FailThirdRename(platform::FileReplacement& file) {
  if (++g_renames == 3) {
    file.Abandon();
    return platform::Status::Fail("Input/output error");
  }
  return file.Commit();
}

// The inode tells the very same file from a copy with equal bytes, so a comparison also catches an
// older file that was rewritten instead of being put back.
struct FileState {
  std::string body;
  ino_t inode;
  mode_t mode;
  bool operator==(const FileState&) const = default;
};
std::map<std::string, FileState> FolderState() {
  std::map<std::string, FileState> state;
  for (const std::string& name : ListDir(".")) {
    struct stat info {};
    // lstat describes the name itself, so a symbolic link would be recorded as a link and not as
    // its target.
    lstat(name.c_str(), &info);
    state[name] = {ReadFile(name).value_or(""), info.st_ino, info.st_mode};
  }
  return state;
}

TEST(UnpackArchive, ARenameFailingAtTheThirdEntryLeavesTheFolderAsItWas) {
  struct Case {
    const char* name;
    const char* header;
    bool no_hard_links;
  };
  // Each archive has four bodies of one byte. With the names a, b, a, d the first two renames put
  // w at a and x at b, and the third, for a again, fails. Undoing must then bring back the older
  // a, not the w that replaced it.
  const Case cases[] = {
      // a is replaced, b is new, c fails.
      {"four names", "pack Early1 4 a 1 b 1 c 1 d 1 ", false},
      // The third is a again: a had been replaced once already.
      {"a name that comes twice", "pack Early1 4 a 1 b 1 a 1 d 1 ", false},
      // The older files are moved aside instead of linked.
      {"a folder without hard links", "pack Early1 4 a 1 b 1 c 1 d 1 ", true},
      {"a folder without hard links, a name twice", "pack Early1 4 a 1 b 1 a 1 d 1 ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InTempDir here;
    WriteFile("a", "an older a");
    // Gives the older file a mode that a newly created one would not usually have, so that a
    // restore which loses the mode shows up in the comparison.
    chmod("a", 0600);
    WriteFile("c", "an older c");
    WriteFile("d", "an older d");
    WriteFile("data.prs", c.header + Scramble("wxyz"));
    const auto before = FolderState();
    g_renames = 0;
    shell::SetEntryRenameForTest(FailThirdRename);
    shell::RefuseHardLinksForTest(c.no_hard_links);
    shell::ArchiveTable table;
    std::FILE* progress = std::fopen("/dev/null", "w");
    const platform::Status unpacked = shell::UnpackArchiveTo("data.prs", ".", table, progress);
    const std::string why = unpacked.Why();
    const bool ok = unpacked.Ok();
    std::fclose(progress);
    // Both hooks are reset before the checks, so later tests run with the normal rename and hard
    // links.
    shell::SetEntryRenameForTest(nullptr);
    shell::RefuseHardLinksForTest(false);
    EXPECT_FALSE(ok);
    // The reason given by the failing rename must reach the caller within the status text.
    EXPECT_NE(why.find("Input/output error"), std::string::npos) << why;
    EXPECT_EQ(FolderState(), before);  // same names, bodies, files and modes; nothing hidden left
    shell::RemoveArchiveFiles(".", table);  // the failed start's clean-up
    EXPECT_EQ(FolderState(), before);
  }
}

TEST(UnpackArchive, ASuccessfulUnpackLeavesNoOlderFileBehind) {
  for (bool no_hard_links : {false, true}) {
    SCOPED_TRACE(no_hard_links ? "without hard links" : "with hard links");
    InTempDir here;
    WriteFile("a", "an older a");
    WriteFile("data.prs", "pack Early1 2 a 1 b 1 " + Scramble("xy"));
    shell::ArchiveTable table;
    shell::RefuseHardLinksForTest(no_hard_links);
    const bool ok = Unpack(table).ok;
    // Reset before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise keep hard links refused for the tests after it.
    shell::RefuseHardLinksForTest(false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ListDir("."), (std::vector<std::string>{"a", "b", "data.prs"}));
    EXPECT_EQ(ReadFile("a"), "x");
    struct stat info {};
    ASSERT_EQ(lstat("a", &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);  // the older file's second name is gone with it
  }
}

TEST(RemoveUnpackedFiles, RemovesWhatItWroteButNotWhatWasPutAtTheNameSince) {
  InTempDir here;
  WriteFile("data.prs", "pack Early1 3 a 1 b 1 a 1 " + Scramble("xyz"));
  shell::ArchiveTable table;
  ASSERT_TRUE(Unpack(table).ok);
  EXPECT_EQ(ReadFile("a"), "z");  // a second entry of one name replaces the first
  // Removing b first makes the next write create a new file at that name rather than refill the
  // unpacked one. The clean-up must tell the two apart, although the name is the same.
  std::filesystem::remove("b");
  WriteFile("b", "someone else's b");
  shell::RemoveArchiveFiles(".", table);
  EXPECT_EQ(ListDir("."), (std::vector<std::string>{"b", "data.prs"}));
  EXPECT_EQ(ReadFile("b"), "someone else's b");
}

TEST(UnpackArchive, TheGameFormUsesTheWorkingDirectoryAndTheRunsTable) {
  InTempDir here;
  WriteFile("data.prs", "pack Early1 1 stage0.txt 2 " + Scramble("ok"));
  // This form takes no progress stream and prints to standard output, so the capture has to start
  // before the call. It is ended before the first ASSERT, which could leave the test early.
  testing::internal::CaptureStdout();
  shell::ArchiveTable table;
  const bool ok = shell::UnpackArchive(shell::kArchiveFile, table).Ok();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ok);
  EXPECT_EQ(out, "Unpacking stage0.txt @ 2\n   Complete.\nAll Complete.\n");
  EXPECT_EQ(table.count, 1);
  EXPECT_TRUE(shell::ArchiveHolds(table, "stage0.txt"));
  EXPECT_FALSE(shell::ArchiveHolds(table, "stage1.txt"));
  shell::RemoveUnpackedFiles(table);
  EXPECT_EQ(ListDir("."), std::vector<std::string>{"data.prs"});
}

}  // namespace
