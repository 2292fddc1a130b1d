export function LoadingScreen() {
  return (
    <div className="flex h-screen items-center justify-center bg-[#f8f8f7] text-[#6b6b6b]">
      Loading…
    </div>
  );
}
