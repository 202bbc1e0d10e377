#!/usr/bin/python3
"""A detailed run of two steps: opening block, two step blocks, the final
block and the extremes summary, in that order."""

import sys

from x_session import CDAT, XSession

OPENING_AND_STEP_1 = [
    "X1.x [ 0 ]= 0,1",
    "X1.t [ 0 ]= 0",
    " ",
    "X1.x [ 1 ]= 0,1012390836365",
    "X2.x [ 1 ]= 0,118940278443649",
    "X3.x [ 1 ]= 0,0980117531831538",
    "X.t [ 1 ]= 0,007",
    " ",
]


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        session.set_edit("ei", "2")
        session.click(CDAT)
        # Enter with the focus on the check box runs the calculation.
        session.key("Return")
        lines = session.listing_lines(expected_count=3 + 5 + 5 + 5 + 8)
        assert lines[:8] == OPENING_AND_STEP_1, lines
        step_2, final_2, summary = lines[8:13], lines[13:18], lines[18:]
        assert [line.split("]=")[0] for line in step_2] == [
            "X1.x [ 2 ", "X2.x [ 2 ", "X3.x [ 2 ", "X.t [ 2 ", " "], step_2
        # The final block repeats step 2, its time line with two blanks.
        assert final_2[:3] == step_2[:3] and final_2[4] == " ", final_2
        assert final_2[3] == step_2[3].replace("X.t [", "X.t  ["), final_2
        assert [line.split("= ")[0] for line in summary] == [
            "Max( X1[i].X )", "Min ( X1[i].X )", "", "Max( X2[i].X )", "Min ( X2[i].X )", "",
            "Max( X3[i].X )", "Min ( X3[i].X )"], summary
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
