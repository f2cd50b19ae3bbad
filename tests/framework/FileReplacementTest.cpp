// Files written whole or not at all: the new content goes beside the target and is moved
// into place only once it is complete.
#include "MosaicTest.h"

#include "AfxFileReplacement.h"
#include "AfxPath.h"
#include "WriteFailures.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Unix(const CString& strPath)
{
    return AfxGetUnixPath(strPath).GetString();
}

std::string ReadAll(const CString& strPath)
{
    std::string bytes;
    HANDLE hFile = CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return "<missing>";
    char buf[4096];
    DWORD dwRead = 0;
    while (ReadFile(hFile, buf, sizeof(buf), &dwRead, NULL) && dwRead > 0)
        bytes.append(buf, dwRead);
    CloseHandle(hFile);
    return bytes;
}

void Write(const CString& strPath, const std::string& bytes)
{
    ASSERT_EQ((DWORD)NO_ERROR, AfxWriteWholeFile(strPath, bytes.data(), bytes.size()));
}

// A fresh folder under the temporary folder, removed with what it holds.
class Folder
{
public:
    explicit Folder(const CString& strName = L"MosaicReplace")
    {
        WCHAR szTemp[MAX_PATH];
        GetTempPathW(MAX_PATH, szTemp);
        m_strPath.Format(L"%s%s%u\\", szTemp, (LPCTSTR)strName, (UINT)GetCurrentProcessId());
        Remove();
        CreateDirectoryW(m_strPath, NULL);
    }
    ~Folder() { Remove(); }
    const CString& Path() const { return m_strPath; }
    CString operator/(LPCTSTR lpszName) const { return m_strPath + lpszName; }
    // The names in the folder, "." and ".." left out.
    std::vector<CString> Names() const
    {
        std::vector<CString> names;
        WIN32_FIND_DATAW data;
        HANDLE hFind = FindFirstFileW(m_strPath + L"*", &data);
        if (hFind == INVALID_HANDLE_VALUE)
            return names;
        do
        {
            const CString strName(data.cFileName);
            if (strName != L"." && strName != L"..")
                names.push_back(strName);
        } while (FindNextFileW(hFind, &data));
        FindClose(hFind);
        return names;
    }

private:
    void Remove()
    {
        const std::string path = Unix(m_strPath);
        if (!path.empty() && path.find("MosaicReplace") != std::string::npos)
            (void)system(("rm -rf '" + path + "'").c_str());
    }
    CString m_strPath;
};

} // namespace

TEST(FileReplacement, WritesNewFilesAndReplacesOldOnesLeavingNothingBeside)
{
    Folder folder;
    const CString strPath = folder / L"summary.txt";
    Write(strPath, "first");
    EXPECT_EQ("first", ReadAll(strPath));
    Write(strPath, "second, longer");
    EXPECT_EQ("second, longer", ReadAll(strPath));
    Write(strPath, "");
    EXPECT_EQ("", ReadAll(strPath));
    EXPECT_EQ(std::vector<CString>{L"summary.txt"}, folder.Names());
}

// The file being written is hidden and ends in ".tmp": no list of mosaics, pictures or
// palettes shows it, whatever the target's extension.
TEST(FileReplacement, TheWorkFileIsHiddenFromFileListsAndAnAbortLeavesTheTargetAlone)
{
    Folder folder;
    const CString strPath = folder / L"picture.jpeg";
    Write(strPath, "old picture");
    {
        CFileReplacement replacement;
        ASSERT_EQ((DWORD)NO_ERROR, replacement.Begin(strPath));
        const CString& strWork = replacement.GetWorkPath();
        EXPECT_EQ(folder.Path() + L".picture.jpeg~", strWork.Left(folder.Path().GetLength() + 14));
        EXPECT_EQ(CString(L".tmp"), strWork.Right(4));
        const DWORD dwAttributes = GetFileAttributesW(strWork);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, dwAttributes);
        EXPECT_NE(0u, dwAttributes & FILE_ATTRIBUTE_HIDDEN);
        for (LPCWSTR lpszPattern : {L"*.jpeg", L"*.jpg", L"*.ms2", L"*.pal", L"*.png"})
        {
            WIN32_FIND_DATAW data;
            HANDLE hFind = FindFirstFileW(folder / lpszPattern, &data);
            if (hFind != INVALID_HANDLE_VALUE)
            {
                EXPECT_EQ(CString(L"picture.jpeg"), CString(data.cFileName));
                EXPECT_FALSE(FindNextFileW(hFind, &data)) << CStringA(data.cFileName).GetString();
                FindClose(hFind);
            }
        }
        replacement.Abort();
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(strWork));
    }
    {
        // Forgotten without a commit: the same.
        CFileReplacement replacement;
        ASSERT_EQ((DWORD)NO_ERROR, replacement.Begin(folder / L"name.with.a.long.extension"));
    }
    EXPECT_EQ("old picture", ReadAll(strPath));
    EXPECT_EQ(std::vector<CString>{L"picture.jpeg"}, folder.Names());
    // The file put in place is not hidden.
    EXPECT_EQ(0u, GetFileAttributesW(strPath) & FILE_ATTRIBUTE_HIDDEN);
}

// A save ended half-way (the program killed) leaves its new file; the next save of the same
// file removes it, and those of files named in the earlier builds' way. The files of other
// targets, the user's own files and a file another save is still writing stay.
TEST(FileReplacement, TheNextSaveRemovesWhatAnInterruptedSaveOfTheSameFileLeft)
{
    Folder folder;
    // Killed after Begin: its file stays, as a copy of it does.
    auto interruptedSave = [](const CString& strTarget) {
        CString strLeft;
        {
            CFileReplacement interrupted;
            EXPECT_EQ((DWORD)NO_ERROR, interrupted.Begin(strTarget));
            strLeft = interrupted.GetWorkPath();
            EXPECT_TRUE(CopyFileW(strLeft, strLeft + L".copy", FALSE));
        }
        EXPECT_TRUE(MoveFileW(strLeft + L".copy", strLeft));
        return strLeft;
    };
    // A name longer than the part of it the new file's name keeps.
    const CString strLong = folder / (CString(L'x', 100) + L".ms2");
    Write(strLong, "long");
    interruptedSave(strLong);
    Write(strLong, "long again");
    EXPECT_EQ(std::vector<CString>{CString(L'x', 100) + L".ms2"}, folder.Names());
    DeleteFileW(strLong);

    const CString strPath = folder / L"mosaic.ms2";
    Write(strPath, "saved");
    const CString strName = interruptedSave(strPath).Mid(folder.Path().GetLength());
    Write(folder / L"~mos5131719a.ms2", "earlier build");
    Write(folder / L".other.ms2~0123abcd.tmp", "another file's");
    Write(folder / L"~mos5131719a.pal", "a palette's");
    Write(folder / L".mosaic.ms2~notours.tmp", "the user's");
    Write(folder / L"~mos1.ms2", "the user's");
    const CString strBusy = folder / L".mosaic.ms2~fedcba98.tmp";
    Write(strBusy, "being written");
    HANDLE hBusy = CreateFileW(strBusy, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hBusy);

    Write(strPath, "saved again");

    CloseHandle(hBusy);
    EXPECT_EQ("saved again", ReadAll(strPath));
    std::set<std::string> names;
    for (const CString& strFound : folder.Names())
        names.insert(CStringA(strFound).GetString());
    EXPECT_EQ((std::set<std::string>{".mosaic.ms2~fedcba98.tmp", ".mosaic.ms2~notours.tmp",
                                     ".other.ms2~0123abcd.tmp", "mosaic.ms2", "~mos1.ms2",
                                     "~mos5131719a.pal"}),
              names)
        << "left by the interrupted save: " << CStringA(strName).GetString();
}

// What the user set on the file or where it lies stays: its mode, and a link stays a link to
// the file it led to, which takes the new content.
TEST(FileReplacement, PermissionsAndLinksAreKept)
{
    Folder folder;
    const CString strReal = folder / L"real.pal";
    Write(strReal, "old");
    ASSERT_EQ(0, chmod(Unix(strReal).c_str(), 0640));
    const CString strLink = folder / L"link.pal";
    ASSERT_EQ(0, symlink("real.pal", Unix(strLink).c_str()));

    Write(strLink, "new");
    struct stat st;
    ASSERT_EQ(0, lstat(Unix(strLink).c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ("new", ReadAll(strReal));
    ASSERT_EQ(0, stat(Unix(strReal).c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);

    // A link to a file not made yet makes it.
    const CString strDangling = folder / L"dangling.txt";
    ASSERT_EQ(0, symlink("later.txt", Unix(strDangling).c_str()));
    Write(strDangling, "made");
    EXPECT_EQ("made", ReadAll(folder / L"later.txt"));
    ASSERT_EQ(0, lstat(Unix(strDangling).c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(FileReplacement, FailuresLeaveTheEarlierFileAsItWas)
{
    Folder folder;
    const CString strPath = folder / L"plan.xml";
    const std::string old(100, 'o');
    Write(strPath, old);
    const std::string content(10000, 'n');

    {
        FullDisk full(4096);
        const DWORD dwError = AfxWriteWholeFile(strPath, content.data(), content.size());
        EXPECT_NE((DWORD)NO_ERROR, dwError);
    }
    EXPECT_EQ(old, ReadAll(strPath));
    EXPECT_EQ(std::vector<CString>{L"plan.xml"}, folder.Names());

    // A read-only file is not replaced.
    SetFileAttributesW(strPath, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, AfxWriteWholeFile(strPath, "x", 1));
    SetFileAttributesW(strPath, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, ReadAll(strPath));

    // Nor is a file in a folder that takes no new file.
    {
        ReadOnlyFolder readOnly(folder.Path());
        if (!readOnly.IsReadOnly())
            std::cout << "[ NOTE ] no folder can be made read-only here: not tried\n";
        else
        {
            EXPECT_NE((DWORD)NO_ERROR, AfxWriteWholeFile(strPath, "x", 1));
            EXPECT_EQ(old, ReadAll(strPath));
        }
    }
    EXPECT_EQ(std::vector<CString>{L"plan.xml"}, folder.Names());

    // A missing folder is an error, not a file somewhere else.
    EXPECT_NE((DWORD)NO_ERROR, AfxWriteWholeFile(folder / L"missing\\plan.xml", "x", 1));
}

// The system takes folders longer than the old limit of 260 characters; so does the writer.
TEST(FileReplacement, LongFoldersAreWrittenInto)
{
    Folder folder;
    WCHAR chName = L'a';
    for (int nLength : {240, 248, 252, 259, 300})
    {
        CString strFolder = folder.Path();
        chName++;
        while (strFolder.GetLength() < nLength)
        {
            strFolder += CString(chName, nLength - strFolder.GetLength() > 100
                                             ? 100
                                             : nLength - strFolder.GetLength());
            strFolder += L"\\";
            ASSERT_TRUE(CreateDirectoryW(strFolder, NULL)) << nLength;
        }
        const CString strPath = strFolder + L"mosaic.ms2";
        Write(strPath, "long");
        EXPECT_EQ("long", ReadAll(strPath)) << nLength;
    }
}
