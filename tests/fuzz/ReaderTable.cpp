/*
 * Holds the table of readers the fuzz driver can run, together with the file, path and text
 * helpers those readers share. Readers() builds the table once as a function-local static, and
 * FindReader searches it by name. The probe readers fail on purpose: they hang, allocate a
 * gigabyte, report a planted fault, open a message box or write through null, so that each of the
 * driver's guards can be checked. The program folder and the message-box count are namespace-level
 * state: the driver sets or reads them through the accessors between inputs.
 */
#include "Readers.h"

#include <string.h>

namespace fuzz
{
namespace
{

// ---- Probes: readers that fail on purpose, so that the driver's guards can be tested -------

void ProbeSeeds(std::vector<Seed>& seeds)
{
    // The seed is the five letters with no ending zero; mayBeRefused stays false, so a refusal of
    // it would count as a fault.
    seeds.push_back({"probe", Bytes{'p', 'r', 'o', 'b', 'e'}});
}

// The path is ignored and the loop sleeps 20 ms per turn forever, so only a time limit in the
// driver can end this run.
Outcome ProbeHang(const CString&)
{
    for (;;)
        Sleep(20);
}

char* volatile g_pProbeBlock;

// The request is 1 << 30 bytes plus the input's size; if new[] cannot meet it, it throws
// std::bad_alloc out of the reader, otherwise the block is freed and a refused, fault-free Outcome
// is returned.
Outcome ProbeAllocation(const CString& strPath)
{
    // Kept where the compiler must assume it is read, so that the request is not dropped.
    g_pProbeBlock = new char[((size_t)1 << 30) + ReadWholeFile(strPath).size()];
    delete[] g_pProbeBlock;
    return Outcome();
}

// Loaded with a non-empty fault, which marks the outcome as not sane, so the driver must record it
// as a finding.
Outcome ProbeFault(const CString&)
{
    Outcome outcome;
    outcome.loaded = true;
    outcome.fault = "planted fault";
    return outcome;
}

Outcome ProbeWindow(const CString&)
{
    // The outcome itself is loaded and fault-free, so only the message box can make this input a
    // finding.
    MessageBoxW(NULL, L"A reader must not wait on a window", L"Fuzz probe", MB_OK);
    Outcome outcome;
    outcome.loaded = true;
    return outcome;
}

// Reading the file first ties the null write to the input; volatile keeps the compiler from
// removing the store, and the return is never reached.
Outcome ProbeCrash(const CString& strPath)
{
    volatile int* p = NULL;
    *p = (int)ReadWholeFile(strPath).size();
    return Outcome();
}

// Names the readers treat apart: devices, paths, and the palette names of the family rules.
const LPCWSTR kArchiveStrings[] = {
    L"", L"CON", L"AUX", L"NUL", L"PRN", L"COM1", L"LPT1", L"CONIN$", L"com9.pal",
    L"Aux .pal", L"Nul.txt", L".", L"..", L"a\\b.pal", L"C:x.pal", L"*.pal",
    L"Ceramique-Mate.pal", L"Verre-Nuances.pal", L"Mosaica", L"Bisazza-LeGemme",
    L"EmauxDeBriare-Mazurka", L"Technopanel", L"Steinzeug", L"Steinzeug Steinzeug",
    L"Vidrepur-Deco", L"CordobaEye", L"Rose", L"TEX", L"##", NULL};

// Empty until SetProgramFolder is called; ProgramFolder hands out a reference to this same string.
CString g_strProgramFolder;
// Counts up in NoteMessageBox and is reset by TakeMessageBoxes, so it covers only the boxes since
// the last take.
int g_nMessageBoxes;

}   // namespace

const std::vector<Reader>& Readers()
{
    // Field order follows Reader: name, file name, description, probe flag, prepare, seeds, run,
    // archive strings. Only fil-merge has a prepare step, and only the five probes set the probe
    // flag. Being static, the entries keep their addresses, so pointers from FindReader stay
    // valid.
    static const std::vector<Reader> s_readers = {
        {"ms2", L"input.ms2", "mosaic documents, opened by the document", false, NULL,
         Ms2Seeds, RunMs2, kArchiveStrings},
        {"mos", L"input.mos", "older mosaics, opened by the document", false, NULL, MosSeeds,
         RunMosInDocument, NULL},
        {"bmp", L"input.mos", "older mosaics, read by ReadBmpFile", false, NULL, MosSeeds,
         RunBmpReader, NULL},
        {"pal", L"input.pal", "tile palettes, loaded by C2Palette::LoadFromFile", false, NULL,
         PaletteSeeds, RunPalette, kArchiveStrings},
        {"fil", L"Text_Mosaic-409.fil", "language files, looked up through GetLangText",
         false, NULL, LangTextSeeds, RunLangText, NULL},
        {"fil-merge", L"Text_Mosaic-LOC.fil",
         "language files merged with the English file", false, PrepareLangTextMerge,
         LangTextSeeds, RunLangTextMerge, NULL},
        {"text", L"input.txt", "UTF-16 and 8-bit text, read by CStdioFileEx", false, NULL,
         TextSeeds, RunStdioText, NULL},
        {"pal-text", L"input.csv",
         "text palettes, imported by CVitrolanDoc::ImportTilePaletteText", false, NULL,
         TextPaletteSeeds, RunTextPaletteImport, NULL},
        {"probe-hang", L"probe.bin", "never returns", true, NULL, ProbeSeeds, ProbeHang, NULL},
        {"probe-alloc", L"probe.bin", "asks for a gigabyte", true, NULL, ProbeSeeds,
         ProbeAllocation, NULL},
        {"probe-fault", L"probe.bin", "fails its check", true, NULL, ProbeSeeds, ProbeFault, NULL},
        {"probe-window", L"probe.bin", "opens a message box", true, NULL, ProbeSeeds,
         ProbeWindow, NULL},
        {"probe-crash", L"probe.bin", "writes through a null pointer", true, NULL, ProbeSeeds,
         ProbeCrash, NULL},
    };
    return s_readers;
}

// This is a linear search, and the first reader whose name matches wins; NULL means no reader has
// that name.
const Reader* FindReader(const std::string& name)
{
    for (const Reader& reader : Readers())
        if (name == reader.name)
            return &reader;
    return NULL;
}

void SetProgramFolder(const CString& strFolder)
{
    g_strProgramFolder = strFolder;
}

const CString& ProgramFolder()
{
    return g_strProgramFolder;
}

void NoteMessageBox()
{
    g_nMessageBoxes++;
}

int TakeMessageBoxes()
{
    const int n = g_nMessageBoxes;
    g_nMessageBoxes = 0;
    return n;
}

// An empty result covers a file that cannot be opened, an empty file, a size of 2^31 bytes or more
// (the cast to DWORD for ReadFile would not hold it) and a failed read. A short read keeps only
// the bytes actually read.
Bytes ReadWholeFile(const CString& strPath)
{
    Bytes bytes;
    HANDLE hFile = CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 31))
    {
        bytes.resize((size_t)size.QuadPart);
        DWORD dwRead = 0;
        if (!ReadFile(hFile, bytes.data(), (DWORD)bytes.size(), &dwRead, NULL))
            dwRead = 0;
        bytes.resize(dwRead);
    }
    CloseHandle(hFile);
    return bytes;
}

// CREATE_ALWAYS truncates any existing file. Empty data skips WriteFile and succeeds, because
// dwWritten stays 0 and equals the size. A short write returns false.
bool WriteWholeFile(const CString& strPath, const Bytes& bytes)
{
    HANDLE hFile = CreateFileW(strPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwWritten = 0;
    const BOOL bOk = bytes.empty() ||
                     WriteFile(hFile, bytes.data(), (DWORD)bytes.size(), &dwWritten, NULL);
    CloseHandle(hFile);
    return bOk && dwWritten == bytes.size();
}

CString DosPath(const char* pszPath)
{
    CString strPath;
    // The count includes the ending zero because the length is -1, so n > 1 means at least one
    // character; 0 on bad UTF-8 leaves the path empty.
    const int n = MultiByteToWideChar(CP_UTF8, 0, pszPath, -1, NULL, 0);
    if (n > 1)
    {
        MultiByteToWideChar(CP_UTF8, 0, pszPath, -1, strPath.GetBufferSetLength(n - 1), n);
        strPath.ReleaseBuffer(n - 1);
    }
    // For example "/tmp/in" becomes "Z:\tmp\in", while "dir/x" only has its slashes turned into
    // backslashes.
    if (strPath.Left(1) == L"/")
        strPath = L"Z:" + strPath;
    strPath.Replace(L'/', L'\\');
    return strPath;
}

Bytes BytesOf(const char* psz)
{
    return Bytes(psz, psz + strlen(psz));
}

Bytes Utf16File(const char* pszUtf8)
{
    // The mark, then the text without its ending zero.
    const int n = MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, NULL, 0);
    // Worked example: for "ab", n is 3 and the buffer holds FEFF, 'a', 'b', 0. Returning n WCHARs
    // gives 6 bytes, the mark and two characters, which drops the zero.
    std::vector<WCHAR> text((size_t)n + 1);
    text[0] = 0xFEFF;
    MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, text.data() + 1, n);
    const BYTE* p = (const BYTE*)text.data();
    return Bytes(p, p + (size_t)n * sizeof(WCHAR));
}

std::string Narrow(const CString& str)
{
    // Only GetLength() characters are converted, so no terminator is counted; for an empty string
    // n is 0 and the result is empty.
    const int n = WideCharToMultiByte(CP_UTF8, 0, str, str.GetLength(), NULL, 0, NULL, NULL);
    std::string s((size_t)(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, str, str.GetLength(), &s[0], n, NULL, NULL);
    return s;
}

}   // namespace fuzz
