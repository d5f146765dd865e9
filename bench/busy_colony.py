"""The Python twin of busy_colony.c, decision for decision: every ant senses
around itself, then lays an egg, eats, cuts weed or walks on, and now and
then leaves a scent letter."""

import struct

NAME = "Busy Python"

ROLL = struct.Struct("<I")


def next_roll(memory):
    """A per-ant pseudo-random sequence kept in the first bytes of the memory."""
    state = (ROLL.unpack_from(memory)[0] * 1664525 + 1013904223) & 0xFFFFFFFF
    ROLL.pack_into(memory, 0, state)
    return state >> 16


def walk(ant, roll):
    blocked = ant.ant_at(0, 1) != 0 or ant.weed_at(0, 1) > 100
    if blocked or ant.food_at(0, 1) == 0 or roll % 4 == 0:
        if roll & 8:
            ant.turn_left()
        else:
            ant.turn_right()
    ant.move_forward()


def exec_ai(ant, memory):
    roll = next_roll(memory)
    energy = ant.energy()
    ant.nearest_scent_distance()
    ant.scent_at(1, 1)
    if energy > 400:
        ant.lay_egg(200, memory)
    elif ant.food_at(0, 0) > 0 and energy < 600:
        ant.eat_food(30)
    elif ant.weed_at(0, 0) > 20:
        ant.cut_weed(10)
    else:
        walk(ant, roll)
    if roll % 8 == 0:
        ant.drop_scent(ord("A") + roll % 26)
