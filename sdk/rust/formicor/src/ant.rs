//! A safe view of the operation table, bound to the ant of one `ExecAI`
//! call. Sensing takes `(side, ahead)` relative to the ant's facing: side
//! grows to the right, ahead grows forward.

use crate::records::{TAntApi, TAntMemory, TCell};
use core::ffi::c_void;
use core::marker::PhantomData;
use core::mem::transmute_copy;

/// An absolute direction, clockwise from up.
#[derive(Clone, Copy, PartialEq, Eq, Debug)]
#[repr(u8)]
pub enum Direction {
    North = 0,
    East = 1,
    South = 2,
    West = 3,
}

impl Direction {
    /// The direction of a byte from the program (only its low two bits
    /// count).
    pub fn from_byte(value: u8) -> Direction {
        match value & 3 {
            0 => Direction::North,
            1 => Direction::East,
            2 => Direction::South,
            _ => Direction::West,
        }
    }

    /// The direction `quarter_turns` clockwise from this one.
    pub fn turned(self, quarter_turns: u8) -> Direction {
        Direction::from_byte((self as u8).wrapping_add(quarter_turns))
    }
}

// The slots of the table. Three operations have a twin slot doing the same
// (7 and 9, 20 and 23, 21 and 24); the methods use the first of each pair.
pub(crate) const MOVE_FORWARD: usize = 0;
pub(crate) const EAT_FOOD: usize = 1;
pub(crate) const CUT_WEED: usize = 2;
pub(crate) const LAY_EGG: usize = 3;
pub(crate) const FOOD_AT: usize = 4;
pub(crate) const WEED_AT: usize = 5;
pub(crate) const ANT_AT: usize = 6;
pub(crate) const FACE_NORTH: usize = 10;
pub(crate) const FACE_EAST: usize = 11;
pub(crate) const FACE_SOUTH: usize = 12;
pub(crate) const FACE_WEST: usize = 13;
pub(crate) const SET_DIRECTION: usize = 14;
pub(crate) const TURN_LEFT: usize = 15;
pub(crate) const TURN_RIGHT: usize = 16;
pub(crate) const FACE_HOME: usize = 17;
pub(crate) const GET_DIRECTION: usize = 18;
pub(crate) const DIRECTION_OF: usize = 19;
pub(crate) const INCREASE_AGGRESSION: usize = 20;
pub(crate) const DECREASE_AGGRESSION: usize = 21;
pub(crate) const GET_AGGRESSION: usize = 22;
pub(crate) const DROP_SCENT: usize = 25;
pub(crate) const SCENT_AT: usize = 26;
pub(crate) const NEAREST_SCENT_DISTANCE: usize = 27;
pub(crate) const GET_HOME: usize = 28;
pub(crate) const LOG_MESSAGE: usize = 29;
pub(crate) const GET_ENERGY: usize = 30;
pub(crate) const DISTANCE_TO: usize = 31;

type Ctx = *mut c_void;

/// The calling ant. It borrows the table of its `ExecAI` call, so it cannot
/// outlive the call; it is neither `Send` nor `Sync`, since the operations
/// may only be called from the program's own thread.
pub struct Ant<'call> {
    api: &'call TAntApi,
    _not_send: PhantomData<*const ()>,
}

impl<'call> Ant<'call> {
    /// # Safety
    /// `api` must be the table handed to the current `ExecAI` call.
    pub unsafe fn new(api: &'call TAntApi) -> Self {
        Ant {
            api,
            _not_send: PhantomData,
        }
    }

    /// The raw table, for the twin slots or a call of one's own.
    pub fn table(&self) -> &'call TAntApi {
        self.api
    }

    /// The code of `slot` as the function pointer type `F`, and its context.
    ///
    /// # Safety
    /// `F` must be the slot's true signature: an `extern "C"` function
    /// pointer taking the context first.
    unsafe fn op<F: Copy>(&self, slot: usize) -> (F, Ctx) {
        let entry = &self.api.entries[slot];
        let code = entry.code.expect("the program fills every slot");
        (
            transmute_copy::<unsafe extern "C" fn(), F>(&code),
            entry.context,
        )
    }

    fn call0(&self, slot: usize) {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx)>(slot);
            f(ctx)
        }
    }

    fn int0(&self, slot: usize) -> i32 {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx) -> i32>(slot);
            f(ctx)
        }
    }

    fn byte0(&self, slot: usize) -> u8 {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx) -> u8>(slot);
            f(ctx)
        }
    }

    fn call_int(&self, slot: usize, first: i32) {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, i32)>(slot);
            f(ctx, first)
        }
    }

    fn call_byte(&self, slot: usize, first: u8) {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, u8)>(slot);
            f(ctx, first)
        }
    }

    fn int_at(&self, slot: usize, side: i32, ahead: i32) -> i32 {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, i32, i32) -> i32>(slot);
            f(ctx, side, ahead)
        }
    }

    // ---- Actions: at most one of these four takes effect per call ----

    /// Steps one cell ahead: walks in, kills a fresh ant, waits behind a
    /// nest-mate or fights a foreign ant (strength = aggression x energy).
    pub fn move_forward(&self) {
        self.call0(MOVE_FORWARD)
    }

    /// On food: `amount >= 0` eats up to `amount`, `amount < 0` drops up to
    /// `-amount`.
    pub fn eat_food(&self, amount: i32) {
        self.call_int(EAT_FOOD, amount)
    }

    /// On weed: removes up to `amount` (> 0) of weed; costs no energy.
    pub fn cut_weed(&self, amount: i32) {
        self.call_int(CUT_WEED, amount)
    }

    /// With energy >= 200: lays an egg holding 0.8 x min(200, amount,
    /// energy) and a copy of `memory`; the ant pays `amount`.
    pub fn lay_egg(&self, amount: i32, memory: &TAntMemory) {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, i32, *const TAntMemory)>(LAY_EGG);
            f(ctx, amount, memory)
        }
    }

    // ---- Sensing ----

    /// Food on the cell (0..=MAX_GROUND), or -1 if it is weed.
    pub fn food_at(&self, side: i32, ahead: i32) -> i32 {
        self.int_at(FOOD_AT, side, ahead)
    }

    /// Weed on the cell (0..=MAX_GROUND), or -1 if it is food.
    pub fn weed_at(&self, side: i32, ahead: i32) -> i32 {
        self.int_at(WEED_AT, side, ahead)
    }

    /// -1 no ant, 0 an ant of the own colony (or of colony 0), else its
    /// colony.
    pub fn ant_at(&self, side: i32, ahead: i32) -> i32 {
        self.int_at(ANT_AT, side, ahead)
    }

    /// The scent byte of the cell; `NO_SCENT` or less means none.
    pub fn scent_at(&self, side: i32, ahead: i32) -> u8 {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, i32, i32) -> u8>(SCENT_AT);
            f(ctx, side, ahead)
        }
    }

    /// Steps to the nearest scented cell of the field, if there is one.
    pub fn nearest_scent_distance(&self) -> Option<i32> {
        let distance = self.int0(NEAREST_SCENT_DISTANCE);
        if distance < 0 {
            None
        } else {
            Some(distance)
        }
    }

    /// The colony's home cell.
    pub fn home(&self) -> TCell {
        let mut home = TCell::default();
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, *mut TCell)>(GET_HOME);
            f(ctx, &mut home)
        }
        home
    }

    /// The direction from the ant's cell toward `point`.
    pub fn direction_of(&self, point: TCell) -> Direction {
        Direction::from_byte(unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, *const TCell) -> u8>(DIRECTION_OF);
            f(ctx, &point)
        })
    }

    /// Orthogonal steps on the wrapped field from the ant's cell to `point`.
    pub fn distance_to(&self, point: TCell) -> i32 {
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, *const TCell) -> i32>(DISTANCE_TO);
            f(ctx, &point)
        }
    }

    // ---- Facing ----

    pub fn face(&self, direction: Direction) {
        self.call0(match direction {
            Direction::North => FACE_NORTH,
            Direction::East => FACE_EAST,
            Direction::South => FACE_SOUTH,
            Direction::West => FACE_WEST,
        })
    }

    pub fn set_direction(&self, direction: Direction) {
        self.call_byte(SET_DIRECTION, direction as u8)
    }

    pub fn turn_left(&self) {
        self.call0(TURN_LEFT)
    }

    pub fn turn_right(&self) {
        self.call0(TURN_RIGHT)
    }

    /// Turns toward the colony's home and returns the new direction.
    pub fn face_home(&self) -> Direction {
        Direction::from_byte(self.byte0(FACE_HOME))
    }

    pub fn direction(&self) -> Direction {
        Direction::from_byte(self.byte0(GET_DIRECTION))
    }

    // ---- Self ----

    /// At most one change of aggression counts per call; aggression never
    /// drops below 1. Upkeep per frame is 3 x aggression + 7.
    pub fn increase_aggression(&self) {
        self.call0(INCREASE_AGGRESSION)
    }

    pub fn decrease_aggression(&self) {
        self.call0(DECREASE_AGGRESSION)
    }

    pub fn aggression(&self) -> i32 {
        self.int0(GET_AGGRESSION)
    }

    pub fn energy(&self) -> i32 {
        self.int0(GET_ENERGY)
    }

    /// Writes any byte to the scent of the ant's cell; `NO_SCENT` clears it.
    pub fn drop_scent(&self, scent: u8) {
        self.call_byte(DROP_SCENT, scent)
    }

    /// Appends "DLL: " and `text` (cut at 255 bytes) to the event log.
    pub fn log(&self, text: &str) {
        let mut message = [0u8; 256];
        crate::records::short_string(&mut message, text);
        unsafe {
            let (f, ctx) = self.op::<unsafe extern "C" fn(Ctx, *const u8)>(LOG_MESSAGE);
            f(ctx, message.as_ptr())
        }
    }
}
