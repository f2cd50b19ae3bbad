// Start-up of the program to its main window, beside Wine's own notepad started the same
// way in the same prefix, the two taking turns: the time from starting the process to a
// visible main window, with the Wine server running.
#include "MosaicBenchmark.h"

#include <algorithm>
#include <set>
#include <vector>

#include "AfxString.h"

namespace
{

const DWORD kPollMs = 2;
const DWORD kGiveUpMs = 60000;

struct WindowSearch
{
    const std::set<HWND>* pBefore;
    LPCWSTR lpszTitleEnd;
    HWND hFound;
};

BOOL CALLBACK FindNewWindow(HWND hWnd, LPARAM lParam)
{
    WindowSearch* pSearch = (WindowSearch*)lParam;
    if (!IsWindowVisible(hWnd) || pSearch->pBefore->count(hWnd) != 0)
        return TRUE;
    WCHAR szTitle[256] = {};
    const int nLength = GetWindowTextW(hWnd, szTitle, 256);
    const int nEnd = lstrlenW(pSearch->lpszTitleEnd);
    if (nLength >= nEnd && lstrcmpW(szTitle + nLength - nEnd, pSearch->lpszTitleEnd) == 0)
    {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    ((std::set<HWND>*)lParam)->insert(hWnd);
    return TRUE;
}

// Seconds from the start of the command to a new visible window whose title ends so; the
// window is closed again. A negative result: it never showed.
double TimeToWindow(const CString& strCommand, LPCWSTR lpszTitleEnd)
{
    std::set<HWND> before;
    EnumWindows(CollectWindow, (LPARAM)&before);
    CString strLine = strCommand;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(NULL, strLine.GetBuffer(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    WindowSearch search = {&before, lpszTitleEnd, NULL};
    const DWORD dwStart = GetTickCount();
    while (search.hFound == NULL && GetTickCount() - dwStart < kGiveUpMs)
    {
        EnumWindows(FindNewWindow, (LPARAM)&search);
        if (search.hFound == NULL)
            Sleep(kPollMs);
    }
    QueryPerformanceCounter(&now);
    if (search.hFound == NULL)
        return -1;
    PostMessageW(search.hFound, WM_CLOSE, 0, 0);
    const DWORD dwClose = GetTickCount();
    while (IsWindow(search.hFound) && GetTickCount() - dwClose < kGiveUpMs)
        Sleep(20);
    return (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const LPCWSTR kNotepad = L"start.exe notepad.exe";

CString ProgramCommand()
{
    return CString(L"start.exe /unix \"") + CString(MOSAIC_PROGRAM) + L"\"";
}

// The program and notepad take turns, so that both see the same load; the time of an
// iteration is the program's, the counters give both medians and their ratio.
void BM_StartProgramAgainstNotepad(benchmark::State& state)
{
    std::vector<double> program, notepad;
    // One start of each first, untimed: Wine's own first-use work is no part of either.
    TimeToWindow(ProgramCommand(), L" - Mosaic");
    TimeToWindow(kNotepad, L" - Notepad");
    bool bProgramFirst = true;
    for (auto _ : state)
    {
        double dProgram, dNotepad;
        if (bProgramFirst)
        {
            dProgram = TimeToWindow(ProgramCommand(), L" - Mosaic");
            dNotepad = TimeToWindow(kNotepad, L" - Notepad");
        }
        else
        {
            dNotepad = TimeToWindow(kNotepad, L" - Notepad");
            dProgram = TimeToWindow(ProgramCommand(), L" - Mosaic");
        }
        bProgramFirst = !bProgramFirst;
        if (dProgram < 0 || dNotepad < 0)
        {
            state.SkipWithError(dProgram < 0 ? "the program's main window did not show"
                                             : "notepad's window did not show");
            break;
        }
        program.push_back(dProgram);
        notepad.push_back(dNotepad);
        state.SetIterationTime(dProgram);
    }
    state.counters["program_ms"] = Median(program) * 1000;
    state.counters["notepad_ms"] = Median(notepad) * 1000;
    state.counters["ratio"] = Median(notepad) > 0 ? Median(program) / Median(notepad) : 0;
}

}   // namespace

BENCHMARK(BM_StartProgramAgainstNotepad)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
