//! The colony trait and the macro that exports a colony's entry points.

use crate::ant::Ant;
use crate::records::{short_string, TAIInfo, TAntApi, TAntMemory};

/// A colony: every ant of one team, driven one call at a time. All ants
/// share the library; an ant's own state lives in its memory block.
pub trait Colony {
    /// The name shown in the window, the event log and the standings.
    const NAME: &'static str;

    /// One ant's turn: called once per ant per frame.
    fn step(ant: &Ant, memory: &mut TAntMemory);

    /// Fills the information record; the default writes `NAME`.
    fn info(info: &mut TAIInfo) {
        short_string(&mut info.name, Self::NAME);
    }
}

/// The body of the exported `ExecAI`.
///
/// # Safety
/// `api` must be the table of the current call, `memory` its ant's block.
pub unsafe fn run_step<C: Colony>(api: &TAntApi, memory: *mut TAntMemory) {
    let ant = Ant::new(api);
    C::step(&ant, &mut *memory);
}

/// The body of the exported `AIInfo`.
///
/// # Safety
/// `info` must be the record handed to `AIInfo`.
pub unsafe fn run_info<C: Colony>(info: *mut TAIInfo) {
    C::info(&mut *info);
}

/// Exports `ExecAI` and `AIInfo` for a type implementing [`Colony`].
#[macro_export]
macro_rules! export_colony {
    ($colony:ty) => {
        #[no_mangle]
        pub unsafe extern "C" fn ExecAI(api: $crate::TAntApi, memory: *mut $crate::TAntMemory) {
            $crate::run_step::<$colony>(&api, memory)
        }

        #[no_mangle]
        pub unsafe extern "C" fn AIInfo(info: *mut $crate::TAIInfo) {
            $crate::run_info::<$colony>(info)
        }
    };
}
