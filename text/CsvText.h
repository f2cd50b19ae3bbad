// Fields of the semicolon-separated tables the program writes and reads. A field holding a
// separator, a quote or a line break is put in quotes, its quotes doubled, as spreadsheets
// write and read them; a line break inside quotes belongs to the field, not to the table.
#pragma once

#include <vector>

#include "AfxColl.h"
#include "AfxString.h"

// The field as the table holds it. Its line breaks, whatever their form, become the "\n"
// that text files end their lines with.
CString CsvField(const CString& strText);

// The fields of one record; a record without separators is one field, an empty record one
// empty field. A line break inside a quoted field is given back as "\r\n".
void SplitCsvLine(const CString& strLine, CStringArray& fields);

// One record of a table: its text (its lines joined by "\n") and the lines, numbered from 1,
// it runs over.
struct CsvRecord
{
    CString text;
    int nFirstLine;
    int nLastLine;
    // The line alone, whose quote opens a field that runs over line ends holding the
    // separator, or that never closes: a stray quote, not a field. The line cannot be read.
    bool bStrayQuote;
};

// The records of a table whose lines end in "\n": its lines, except that a line end inside
// a quoted field continues the record. A quoted field whose lines hold the separator would
// swallow whole records of the table: its quote is taken as stray, and the lines after the
// quote's own are read as records of their own.
void SplitCsvRecords(const CString& strText, std::vector<CsvRecord>& records);
