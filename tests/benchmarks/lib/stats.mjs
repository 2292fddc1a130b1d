// Figures over repeated runs.

/** The middle value (the upper of the two middle ones for an even count); NaN when none is a number. */
export function median(values) {
  const numbers = values.filter(Number.isFinite).sort((a, b) => a - b);
  return numbers.length === 0 ? NaN : numbers[Math.floor(numbers.length / 2)];
}

/** `a / b` as "1.42×"; "-" where either is not a figure. */
export const ratio = (a, b) =>
  Number.isFinite(a) && Number.isFinite(b) && b > 0 ? `${(a / b).toFixed(2)}×` : "-";

/**
 * Runs `round(index)` `rounds` times after one round that only warms the caches (index -1), so each
 * subject of a round meets the machine as the others of that round do.
 */
export async function interleaved(rounds, round) {
  for (let index = -1; index < rounds; index += 1) await round(index);
}
