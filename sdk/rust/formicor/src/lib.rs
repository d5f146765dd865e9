//! The Formicor colony plug-in contract for Rust.
//!
//! A colony is a `cdylib` that exports `ExecAI` and `AIInfo` with C linkage.
//! This crate gives the records of `include/formicor/plugin_api.h` with the
//! same layout ([`records`]), a safe view of the operation table bound to one
//! ant ([`Ant`]), and [`export_colony!`], which exports both entry points
//! from a type implementing [`Colony`].
//!
//! ```ignore
//! struct Idle;
//! impl formicor::Colony for Idle {
//!     const NAME: &'static str = "Idle";
//!     fn step(ant: &formicor::Ant, memory: &mut formicor::TAntMemory) {}
//! }
//! formicor::export_colony!(Idle);
//! ```

// 32-bit x86 operations take their arguments in EAX, EDX and ECX
// (regparm(3)), a convention Rust cannot declare.
#[cfg(target_arch = "x86")]
compile_error!("the formicor crate supports 64-bit targets only");

mod ant;
#[cfg(test)]
mod c_layout;
mod colony;
pub mod records;

pub use ant::{Ant, Direction};
pub use colony::{run_info, run_step, Colony};
pub use records::{
    short_string, TAIInfo, TAntApi, TAntApiEntry, TAntMemory, TCell, TShortString, API_SLOTS,
    FIELD_SIZE, MAX_GROUND, NO_SCENT, PLUGIN_API_VERSION,
};
