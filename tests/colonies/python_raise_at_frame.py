"""A Python colony whose ant raises ValueError in its fourth call. The calls
are counted in the ant's memory block, so the raise comes at frame 4 only if
the block keeps what the module writes into it from call to call.

It imports bz2, which loads _bz2, an extension module of the standard library
(lib-dynload): it loads only when the bridge has made Python's symbols global
and the match's sandbox lets the standard library be read."""

import bz2

NAME = "Python Raiser"
EXTRA1 = bz2.__name__


def exec_ai(ant, memory):
    memory[0] += 1
    if memory[0] == 4:
        raise ValueError("raised in call %d" % memory[0])
    ant.turn_right()
