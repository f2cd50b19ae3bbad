// The four sides of the grid that rows and columns are added at or deleted from, each with
// its count, and the most rows (top and bottom together) and columns (left and right
// together) the command takes.
#pragma once

struct GridSides
{
    enum { Top, Bottom, Left, Right, Count };
    int checked[Count];
    int counts[Count];
    int maxRows;
    int maxCols;

    // The limit of the side's axis: maxRows for the top and the bottom, maxCols for the left
    // and the right.
    int AxisLimit(int side) const { return side < Left ? maxRows : maxCols; }
    // The counts of the chosen sides of the side's axis, together.
    int AxisTotal(int side) const
    {
        const int first = side < Left ? Top : Left;
        const int second = first + 1;
        return (checked[first] ? counts[first] : 0) + (checked[second] ? counts[second] : 0);
    }
    // Every chosen side asks for one or more, and neither axis goes past its limit.
    bool IsAccepted() const
    {
        for (int side = 0; side < Count; side++)
            if (checked[side] && counts[side] < 1)
                return false;
        return AxisTotal(Top) <= maxRows && AxisTotal(Left) <= maxCols;
    }
};
