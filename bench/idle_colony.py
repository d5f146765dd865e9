"""The Python twin of idle_colony.c: it does nothing, so that what is measured
is the host's and the bridge's side of an ant step alone."""

NAME = "Idle Python"


def exec_ai(ant, memory):
    pass
