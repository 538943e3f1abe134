import { createRoot } from "react-dom/client";

// The shell replaces this page once it exists.
createRoot(document.getElementById("root")!).render(<p>Fabulanos está iniciando…</p>);
