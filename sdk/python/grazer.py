"""Grazer: a sample colony written in Python, the twin of the Rust kit's
Forager decision for decision (a test plays both and compares).

Each ant, once a frame:
  1. steps off the cell where it has just laid an egg (an egg hatches only
     onto a free cell);
  2. lays an egg when it has energy to spare;
  3. eats the food it stands on down to 1, sparing the richest cell of each
     neighbourhood, from which the land around grows back;
  4. otherwise walks toward the best food in sight, or wanders, and heads
     home once it is too far away.
It never steps onto another ant. With a foreign ant next to it and energy to
defend, it raises its aggression (a fight compares aggression x energy) and
calms down when the stranger is gone.

The memory block holds: byte 0 started, byte 1 leave the cell, bytes 2..5
the random state (xorshift32, little-endian), so that the same arena seed
repeats the same match.
"""

import struct

NAME = "Grazer"
EXTRA1 = "Grazes around home and spares the seed cells; written in Python"

LAY_ENERGY = 800  # lays an egg from this energy on
EGG_AMOUNT = 200  # the egg gets 0.8 of it
MIN_BITE = 10  # food worth stopping for
STEP_COST = 12  # food one step of the way is worth
SIGHT = 3  # looks for food this many steps around
HOME_RANGE = 24  # beyond this distance it walks home
DEFEND_ENERGY = 400  # bristles only with this much energy
ALARMED_AGGRESSION = 3

# The four neighbours as (side, ahead), by quarter turns from the facing.
NEIGHBOURS = ((0, 1), (1, 0), (0, -1), (-1, 0))
# The cells within sight as (steps, side, ahead), row by row.
IN_SIGHT = [(abs(side) + abs(ahead), side, ahead)
            for side in range(-SIGHT, SIGHT + 1)
            for ahead in range(-SIGHT, SIGHT + 1)
            if 0 < abs(side) + abs(ahead) <= SIGHT]
LAYOUT = struct.Struct("<BBI")


class Memory:
    """What an ant remembers, kept in the first bytes of its block."""

    def __init__(self, block):
        self.started, self.leave_cell, self.random = LAYOUT.unpack_from(block)

    def store(self, block):
        LAYOUT.pack_into(block, 0, self.started, self.leave_cell, self.random)

    def next_random(self):
        self.random = xorshift32(self.random)
        return self.random


def xorshift32(x):
    x ^= (x << 13) & 0xFFFFFFFF
    x ^= x >> 17
    x ^= (x << 5) & 0xFFFFFFFF
    return x


def is_seed_cell(ant, side, ahead, food):
    """Richer than each of its eight neighbours: the land grows back from it."""
    return all(ant.food_at(side + dx, ahead + dy) < food
               for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy)


def is_edible(ant, side, ahead):
    food = ant.food_at(side, ahead)
    return food >= MIN_BITE and not is_seed_cell(ant, side, ahead, food)


def try_step(ant, turn):
    """Faces the neighbour at turn and steps onto it if it holds no ant."""
    side, ahead = NEIGHBOURS[turn]
    if ant.ant_at(side, ahead) != -1:
        return False
    ant.set_direction((ant.direction() + turn) & 3)
    ant.move_forward()
    return True


def step_toward(ant, side, ahead):
    """A step toward (side, ahead), along the longer axis first."""
    side_turn = 1 if side > 0 else 3
    ahead_turn = 0 if ahead > 0 else 2
    if abs(ahead) >= abs(side):
        return try_step(ant, ahead_turn) or (side != 0 and try_step(ant, side_turn))
    return try_step(ant, side_turn) or (ahead != 0 and try_step(ant, ahead_turn))


def best_food(ant, memory):
    """The free edible cell within sight most worth the walk, or None."""
    best, best_worth = None, 0
    for steps, side, ahead in IN_SIGHT:
        if ant.ant_at(side, ahead) != -1:
            continue
        worth = ant.food_at(side, ahead) - STEP_COST * steps + memory.next_random() % 8
        if worth > best_worth and is_edible(ant, side, ahead):
            best, best_worth = (side, ahead), worth
    return best


def wander(ant, memory, preferred=None):
    """A random step that mostly keeps straight on; preferred is favoured."""
    best, best_score = None, None
    facing = ant.direction()
    for turn, (side, ahead) in enumerate(NEIGHBOURS):
        if ant.ant_at(side, ahead) != -1:
            continue
        score = memory.next_random() % 24 + (12, 0, -30, 0)[turn]
        if preferred == (facing + turn) & 3:
            score += 100
        if best_score is None or score > best_score:
            best, best_score = turn, score
    return best is not None and try_step(ant, best)


def walk(ant, memory):
    memory.leave_cell = 0
    home = ant.home()
    if ant.distance_to(*home) > HOME_RANGE:
        wander(ant, memory, ant.direction_of(*home))
        return
    food = best_food(ant, memory)
    if food is None or not step_toward(ant, *food):
        wander(ant, memory)


def adjust_aggression(ant, wanted):
    """One change of aggression toward wanted."""
    aggression = ant.aggression()
    if aggression < wanted:
        ant.increase_aggression()
    elif aggression > wanted:
        ant.decrease_aggression()


def lay_egg(ant, memory):
    child = bytearray(LAYOUT.size)
    # Another egg may lie under the hatchling: it steps off first. Its
    # random state is drawn from the parent's and stepped once.
    LAYOUT.pack_into(child, 0, 1, 1, xorshift32(memory.next_random() | 1))
    ant.lay_egg(EGG_AMOUNT, child)
    memory.leave_cell = 1


def exec_ai(ant, block):
    memory = Memory(block)
    if not memory.started:
        memory.started = 1
        memory.random = (0x9E3779B9 ^ (ant.energy() * 2654435761)) & 0xFFFFFFFF | 1
    energy = ant.energy()
    alarmed = energy >= DEFEND_ENERGY and any(
        ant.ant_at(side, ahead) > 0 for side, ahead in NEIGHBOURS)
    adjust_aggression(ant, ALARMED_AGGRESSION if alarmed else 1)

    if memory.leave_cell:
        walk(ant, memory)
    elif energy >= LAY_ENERGY:
        lay_egg(ant, memory)
    elif is_edible(ant, 0, 0):
        ant.eat_food(ant.food_at(0, 0) - 1)
    else:
        walk(ant, memory)
    memory.store(block)
