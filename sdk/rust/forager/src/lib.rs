//! Forager: a sample colony written in Rust.
//!
//! Each ant, once a frame:
//!   1. steps off the cell where it has just laid an egg (an egg hatches
//!      only onto a free cell);
//!   2. lays an egg when it has energy to spare;
//!   3. eats the food it stands on down to 1, sparing the richest cell of
//!      each neighbourhood, from which the land around grows back;
//!   4. otherwise walks toward the best food in sight, or wanders, and
//!      heads home once it is too far away.
//! It never steps onto another ant. With a foreign ant next to it and
//! energy to defend, it raises its aggression (a fight compares aggression
//! x energy) and calms down when the stranger is gone.

use formicor::{export_colony, Ant, Colony, Direction, TAntMemory};

const LAY_ENERGY: i32 = 800; // lays an egg from this energy on
const EGG_AMOUNT: i32 = 200; // the egg gets 0.8 of it
const MIN_BITE: i32 = 10; // food worth stopping for
const STEP_COST: i32 = 12; // food one step of the way is worth
const SIGHT: i32 = 3; // looks for food this many steps around
const HOME_RANGE: i32 = 24; // beyond this distance it walks home
const DEFEND_ENERGY: i32 = 400; // bristles only with this much energy
const ALARMED_AGGRESSION: i32 = 3;

/// The four neighbours as (side, ahead), by quarter turns from the facing.
const NEIGHBOURS: [(i32, i32); 4] = [(0, 1), (1, 0), (0, -1), (-1, 0)];

/// What an ant remembers, kept in the first bytes of its block.
struct Memory {
    started: bool,
    leave_cell: bool,
    random: u32,
}

impl Memory {
    fn load(block: &TAntMemory) -> Memory {
        let b = &block.bytes;
        Memory {
            started: b[0] != 0,
            leave_cell: b[1] != 0,
            random: u32::from_le_bytes([b[2], b[3], b[4], b[5]]),
        }
    }

    fn store(&self, block: &mut TAntMemory) {
        block.bytes[0] = self.started as u8;
        block.bytes[1] = self.leave_cell as u8;
        block.bytes[2..6].copy_from_slice(&self.random.to_le_bytes());
    }

    /// xorshift32 over the state kept in the block: the same arena seed
    /// repeats the same match.
    fn next_random(&mut self) -> u32 {
        let mut x = self.random;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        self.random = x;
        x
    }
}

/// A cell that is richer than each of its eight neighbours: the seed the
/// land around grows back from.
fn is_seed_cell(ant: &Ant, side: i32, ahead: i32, food: i32) -> bool {
    (-1..=1).all(|dx| {
        (-1..=1).all(|dy| (dx == 0 && dy == 0) || ant.food_at(side + dx, ahead + dy) < food)
    })
}

fn is_edible(ant: &Ant, side: i32, ahead: i32) -> bool {
    let food = ant.food_at(side, ahead);
    food >= MIN_BITE && !is_seed_cell(ant, side, ahead, food)
}

/// Faces the neighbour at `turn` and steps onto it if it holds no ant.
fn try_step(ant: &Ant, turn: usize) -> bool {
    let (side, ahead) = NEIGHBOURS[turn];
    if ant.ant_at(side, ahead) != -1 {
        return false;
    }
    ant.set_direction(ant.direction().turned(turn as u8));
    ant.move_forward();
    true
}

/// A step toward (side, ahead), along the longer axis first.
fn step_toward(ant: &Ant, side: i32, ahead: i32) -> bool {
    let side_turn = if side > 0 { 1 } else { 3 };
    let ahead_turn = if ahead > 0 { 0 } else { 2 };
    if ahead.abs() >= side.abs() {
        try_step(ant, ahead_turn) || (side != 0 && try_step(ant, side_turn))
    } else {
        try_step(ant, side_turn) || (ahead != 0 && try_step(ant, ahead_turn))
    }
}

/// The free edible cell within sight most worth the walk.
fn best_food(ant: &Ant, memory: &mut Memory) -> Option<(i32, i32)> {
    let mut best = None;
    let mut best_worth = 0;
    for side in -SIGHT..=SIGHT {
        for ahead in -SIGHT..=SIGHT {
            let steps = side.abs() + ahead.abs();
            if steps == 0 || steps > SIGHT || ant.ant_at(side, ahead) != -1 {
                continue;
            }
            let worth =
                ant.food_at(side, ahead) - STEP_COST * steps + (memory.next_random() % 8) as i32;
            if worth > best_worth && is_edible(ant, side, ahead) {
                best_worth = worth;
                best = Some((side, ahead));
            }
        }
    }
    best
}

/// A random step that mostly keeps straight on; `preferred` is favoured.
fn wander(ant: &Ant, memory: &mut Memory, preferred: Option<Direction>) -> bool {
    let mut best = None;
    let mut best_score = i32::MIN;
    for (turn, &(side, ahead)) in NEIGHBOURS.iter().enumerate() {
        if ant.ant_at(side, ahead) != -1 {
            continue;
        }
        let mut score = (memory.next_random() % 24) as i32;
        score += [12, 0, -30, 0][turn];
        if preferred == Some(ant.direction().turned(turn as u8)) {
            score += 100;
        }
        if score > best_score {
            best_score = score;
            best = Some(turn);
        }
    }
    best.map_or(false, |turn| try_step(ant, turn))
}

fn walk(ant: &Ant, memory: &mut Memory) {
    memory.leave_cell = false;
    let home = ant.home();
    if ant.distance_to(home) > HOME_RANGE {
        let way_home = ant.direction_of(home);
        wander(ant, memory, Some(way_home));
    } else if let Some((side, ahead)) = best_food(ant, memory) {
        if !step_toward(ant, side, ahead) {
            wander(ant, memory, None);
        }
    } else {
        wander(ant, memory, None);
    }
}

/// One change of aggression toward `wanted`.
fn adjust_aggression(ant: &Ant, wanted: i32) {
    let aggression = ant.aggression();
    if aggression < wanted {
        ant.increase_aggression();
    } else if aggression > wanted {
        ant.decrease_aggression();
    }
}

fn foreign_ant_next_to(ant: &Ant) -> bool {
    NEIGHBOURS
        .iter()
        .any(|&(side, ahead)| ant.ant_at(side, ahead) > 0)
}

fn lay_egg(ant: &Ant, memory: &mut Memory) {
    let mut child = Memory {
        started: true,
        leave_cell: true, // another egg may lie under the hatchling
        random: memory.next_random() | 1,
    };
    child.next_random();
    let mut block = TAntMemory::zeroed();
    child.store(&mut block);
    ant.lay_egg(EGG_AMOUNT, &block);
    memory.leave_cell = true;
}

struct Forager;

impl Colony for Forager {
    const NAME: &'static str = "Forager";

    fn step(ant: &Ant, block: &mut TAntMemory) {
        let mut memory = Memory::load(block);
        if !memory.started {
            memory.started = true;
            memory.random = 0x9e37_79b9 ^ (ant.energy() as u32).wrapping_mul(2_654_435_761) | 1;
        }
        let energy = ant.energy();
        let alarmed = energy >= DEFEND_ENERGY && foreign_ant_next_to(ant);
        adjust_aggression(ant, if alarmed { ALARMED_AGGRESSION } else { 1 });

        let food = ant.food_at(0, 0);
        if memory.leave_cell {
            walk(ant, &mut memory);
        } else if energy >= LAY_ENERGY {
            lay_egg(ant, &mut memory);
        } else if is_edible(ant, 0, 0) {
            ant.eat_food(food - 1);
        } else {
            walk(ant, &mut memory);
        }
        memory.store(block);
    }
}

export_colony!(Forager);
