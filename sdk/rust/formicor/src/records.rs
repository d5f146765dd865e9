//! The records of the plug-in contract, laid out as the C header lays them
//! out, with the layout checked when the crate compiles.

use core::ffi::c_void;
use core::mem::{align_of, size_of, transmute};

/// The version of the contract these records describe.
pub const PLUGIN_API_VERSION: i32 = 1;
/// The field is `FIELD_SIZE` x `FIELD_SIZE` cells and wraps at every edge.
pub const FIELD_SIZE: i32 = 64;
/// The most food or weed one cell holds.
pub const MAX_GROUND: i32 = 180;
/// The scent byte meaning "no scent"; only values above it are scents.
pub const NO_SCENT: u8 = 64;
/// The number of operations in the table.
pub const API_SLOTS: usize = 32;

/// A length-prefixed string: byte 0 is the length L, then L bytes.
pub type TShortString = [u8; 256];

/// The colony's information record; only `name` is read by the program.
#[repr(C)]
pub struct TAIInfo {
    pub name: TShortString,
    pub extra1: TShortString,
    pub extra_number: [u8; 8],
    pub extra2: TShortString,
}

/// The ant's private 128 bytes, handed down to a hatchling through its egg.
/// The block has no alignment: it is read and written as bytes.
#[repr(C)]
#[derive(Clone, Copy, PartialEq, Eq, Debug)]
pub struct TAntMemory {
    pub bytes: [u8; 128],
}

/// A cell of the field: `x` the column (0 left), `y` the row (0 top).
#[repr(C)]
#[derive(Clone, Copy, PartialEq, Eq, Debug, Default)]
pub struct TCell {
    pub x: i32,
    pub y: i32,
}

/// One bound operation: `code` is called with `context` as its first
/// argument; its true signature depends on the slot.
#[repr(C)]
#[derive(Clone, Copy)]
pub struct TAntApiEntry {
    pub code: Option<unsafe extern "C" fn()>,
    pub context: *mut c_void,
}

/// The operation table, bound to the ant of one `ExecAI` call.
#[repr(C)]
#[derive(Clone, Copy)]
pub struct TAntApi {
    pub entries: [TAntApiEntry; API_SLOTS],
}

impl TAntMemory {
    /// A block of zeros, as the first ant of a colony gets it.
    pub const fn zeroed() -> Self {
        TAntMemory { bytes: [0; 128] }
    }
}

/// Stores `text` into a length-prefixed field; longer texts are cut at 255
/// bytes.
pub fn short_string(field: &mut TShortString, text: &str) {
    let length = text.len().min(255);
    field[0] = length as u8;
    field[1..=length].copy_from_slice(&text.as_bytes()[..length]);
}

// ---- Layout checks: a mismatch stops the build ----

const _: () = assert!(size_of::<TAIInfo>() == 776);
const _: () = assert!(align_of::<TAIInfo>() == 1);
const _: () = assert!(size_of::<TAntMemory>() == 128);
const _: () = assert!(align_of::<TAntMemory>() == 1);
const _: () = assert!(size_of::<TCell>() == 8);
const _: () = assert!(size_of::<TAntApiEntry>() == 2 * size_of::<usize>());
const _: () = assert!(align_of::<TAntApiEntry>() == align_of::<usize>());
const _: () = assert!(size_of::<TAntApi>() == API_SLOTS * 2 * size_of::<usize>());
#[cfg(target_pointer_width = "64")]
const _: () = assert!(size_of::<TAntApi>() == 512);

// Field offsets: a record whose fields hold distinct bytes, seen as bytes.
const _: () = {
    let bytes: [u8; 776] = unsafe {
        transmute(TAIInfo {
            name: [1; 256],
            extra1: [2; 256],
            extra_number: [3; 8],
            extra2: [4; 256],
        })
    };
    assert!(bytes[0] == 1 && bytes[255] == 1);
    assert!(bytes[256] == 2 && bytes[511] == 2);
    assert!(bytes[512] == 3 && bytes[519] == 3);
    assert!(bytes[520] == 4 && bytes[775] == 4);
};

const _: () = {
    let bytes: [u8; 8] = unsafe { transmute(TCell { x: 1, y: 2 }) };
    assert!(bytes[0] as i32 + bytes[3] as i32 == 1);
    assert!(bytes[4] as i32 + bytes[7] as i32 == 2);
};

#[cfg(test)]
mod tests {
    use super::*;
    use core::ptr::addr_of;

    #[test]
    fn table_entries_hold_code_then_context() {
        let api = core::mem::MaybeUninit::<TAntApi>::uninit();
        let base = api.as_ptr() as usize;
        let entry = unsafe { addr_of!((*api.as_ptr()).entries[1]) } as usize;
        let context = unsafe { addr_of!((*api.as_ptr()).entries[1].context) } as usize;
        assert_eq!(entry - base, 2 * size_of::<usize>());
        assert_eq!(context - entry, size_of::<usize>());
    }

    #[test]
    fn short_string_is_length_prefixed_and_cut() {
        let mut field = [0xffu8; 256];
        short_string(&mut field, "Forager");
        assert_eq!(&field[..8], b"\x07Forager");
        short_string(&mut field, &"a".repeat(300));
        assert_eq!(field[0], 255);
        assert_eq!(field[255], b'a');
    }
}
